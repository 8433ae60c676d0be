/*
 * Columns are recorded in ascending x and closed by finish. To find a point, the lookup locates
 * its column among xs_ and then binary searches that column's slice of points.
 */
#include "router/node_lookup.h"

#include <algorithm>

#include "base/assert.h"

namespace quernel::router {

void NodeLookup::clear() {
  xs_.clear();
  starts_.clear();
}

void NodeLookup::begin_column(std::int32_t x, std::uint32_t first) {
  QUERNEL_DEBUG_ASSERT(xs_.empty() || xs_.back() < x, "columns come in ascending x");
  xs_.push_back(x);
  starts_.push_back(first);
}

void NodeLookup::finish(std::uint32_t total) { starts_.push_back(total); }

std::optional<std::uint32_t> NodeLookup::find(std::span<const Point> points, Point p) const {
  const auto column = std::lower_bound(xs_.begin(), xs_.end(), p.x.value);
  if (column == xs_.end() || *column != p.x.value) return std::nullopt;
  const auto c = static_cast<std::size_t>(column - xs_.begin());
  const auto first = points.begin() + starts_[c];
  // After finish, starts_[c + 1] ends column c: starts_ {0, 3, 7} gives the second column nodes 3
  // to 6.
  const auto last = points.begin() + starts_[c + 1];
  const auto at = std::lower_bound(first, last, p);
  if (at == last || *at != p) return std::nullopt;
  return static_cast<std::uint32_t>(at - points.begin());
}

}  // namespace quernel::router
