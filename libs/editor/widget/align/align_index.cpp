/*
 * Builds the sorted lookup order behind LineIndex::near and finds where a lookup's scan starts in
 * it.
 */
#include "editor/widget/align/align_index.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace quernel::editor::widget {
namespace {

auto group(const Candidate& c) { return std::make_tuple(c.axis, c.kind); }

}  // namespace

LineIndex::LineIndex(std::span<const Candidate> lines, std::size_t lookups) : lines_(lines) {
  // A scan costs a pass over the lines per lookup, the sort a few passes
  // per halving of the lines.
  sorted_ = lookups > 4 * static_cast<std::size_t>(std::bit_width(lines.size()));
  if (!sorted_) return;
  order_.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!std::isnan(lines[i].pos)) order_.push_back(i);
  std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    const Candidate& x = lines_[a];
    const Candidate& y = lines_[b];
    // The index as the last key breaks ties, so equal positions keep their input order.
    return std::make_tuple(x.axis, x.kind, x.pos, a) < std::make_tuple(y.axis, y.kind, y.pos, b);
  });
}

std::vector<std::size_t>::const_iterator LineIndex::first_at_least(const Candidate& line, double lo) const {
  return std::partition_point(order_.begin(), order_.end(), [&](std::size_t i) {
    const Candidate& c = lines_[i];
    if (group(c) != group(line)) return group(c) < group(line);
    return static_cast<double>(c.pos) < lo;
  });
}

}  // namespace quernel::editor::widget
