/*
 * Sorts the indices of every non-NaN line by axis, kind and position, so that near can
 * binary-search where its window starts.
 */
#include "editor/widget/align_index.h"

#include <algorithm>
#include <tuple>

namespace quernel::editor::widget {
namespace {

auto group(const Candidate& c) { return std::make_tuple(c.axis, c.kind); }

}  // namespace

LineIndex::LineIndex(std::span<const Candidate> lines) : lines_(lines) {
  sorted_.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!std::isnan(lines[i].pos)) sorted_.push_back(i);
  // The index as the last key makes the order total, with equal positions kept in input order.
  std::sort(sorted_.begin(), sorted_.end(), [&](std::size_t a, std::size_t b) {
    const Candidate& x = lines_[a];
    const Candidate& y = lines_[b];
    return std::make_tuple(x.axis, x.kind, x.pos, a) < std::make_tuple(y.axis, y.kind, y.pos, b);
  });
}

std::vector<std::size_t>::const_iterator LineIndex::first_at_least(const Candidate& line, double lo) const {
  // Yields the first line of the query's group whose position is at least lo; lines of earlier
  // groups all fall before it.
  return std::partition_point(sorted_.begin(), sorted_.end(), [&](std::size_t i) {
    const Candidate& c = lines_[i];
    if (group(c) != group(line)) return group(c) < group(line);
    return static_cast<double>(c.pos) < lo;
  });
}

}  // namespace quernel::editor::widget
