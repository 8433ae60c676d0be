#pragma once
// The still lines of a scope sorted for lookups by position, so that a drag
// of many shapes compares each moving line with the few still lines near
// it rather than with all of them.

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "editor/widget/align/align_candidates.h"

namespace quernel::editor::widget {

class LineIndex {
 public:
  // Borrows the lines, which must outlive the index. They are sorted only
  // when the lookups to come outweigh the sort; few lookups scan them.
  LineIndex(std::span<const Candidate> lines, std::size_t lookups);

  // Calls visit(i) for each line i of the same axis and kind as `line`
  // whose position lies within `reach` of it (taken in double, so that no
  // pair the caller's float test accepts is missed), in no useful order. A
  // NaN position is near nothing.
  template <class Visit>
  void near(const Candidate& line, double reach, Visit&& visit) const {
    if (std::isnan(line.pos)) return;
    const double lo = static_cast<double>(line.pos) - reach;
    const double hi = static_cast<double>(line.pos) + reach;
    const auto in_reach = [&](const Candidate& other) {
      return other.axis == line.axis && other.kind == line.kind && static_cast<double>(other.pos) >= lo &&
             static_cast<double>(other.pos) <= hi;
    };
    if (!sorted_) {
      for (std::size_t i = 0; i < lines_.size(); ++i)
        if (in_reach(lines_[i])) visit(i);
      return;
    }
    for (auto it = first_at_least(line, lo); it != order_.end() && in_reach(lines_[*it]); ++it) visit(*it);
  }

 private:
  std::vector<std::size_t>::const_iterator first_at_least(const Candidate& line, double lo) const;

  std::span<const Candidate> lines_;
  bool sorted_ = false;
  // When sorted: the indices of the lines without a NaN position, by axis,
  // kind and position.
  std::vector<std::size_t> order_;
};

}  // namespace quernel::editor::widget
