#pragma once
// The still lines of a scope sorted for lookups by position, so that a drag
// of many shapes compares each moving line with the few still lines near
// it rather than with all of them.

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "editor/widget/align_candidates.h"

namespace quernel::editor::widget {

class LineIndex {
 public:
  // Borrows the lines, which must outlive the index.
  explicit LineIndex(std::span<const Candidate> lines);

  // Calls visit(i) for each line i of the same axis and kind as `line`
  // whose position lies within `reach` of it (taken in double, so that no
  // pair the caller's float test accepts is missed), in no useful order. A
  // NaN position is near nothing.
  template <class Visit>
  void near(const Candidate& line, double reach, Visit&& visit) const {
    if (std::isnan(line.pos)) return;
    const double hi = static_cast<double>(line.pos) + reach;
    for (auto it = first_at_least(line, static_cast<double>(line.pos) - reach); it != sorted_.end(); ++it) {
      const Candidate& other = lines_[*it];
      if (other.axis != line.axis || other.kind != line.kind || static_cast<double>(other.pos) > hi) break;
      visit(*it);
    }
  }

 private:
  std::vector<std::size_t>::const_iterator first_at_least(const Candidate& line, double lo) const;

  std::span<const Candidate> lines_;
  // Indices of the lines without a NaN position, by axis, kind, position.
  std::vector<std::size_t> sorted_;
};

}  // namespace quernel::editor::widget
