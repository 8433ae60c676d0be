#include "editor/widget/wires/wire_loops.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>

#include "editor/widget/wires/materialize_corners.h"

namespace quernel::editor::widget {
namespace {

// One leg as a closed stretch of its line: the line's axis, the line and
// the cells along it, in 64 bits.
struct Stretch {
  bool vertical;
  std::int64_t line;
  std::int64_t lo;
  std::int64_t hi;
};

Stretch stretch_of(router::Point a, router::Point b) {
  const bool vertical = a.x == b.x;
  const std::int64_t from = vertical ? a.y.value : a.x.value;
  const std::int64_t to = vertical ? b.y.value : b.x.value;
  return {vertical, vertical ? a.x.value : a.y.value, std::min(from, to), std::max(from, to)};
}

bool meet(const Stretch& a, const Stretch& b) {
  return a.vertical == b.vertical && a.line == b.line && a.lo <= b.hi && b.lo <= a.hi;
}

// Below this many legs every pair is asked; above it the legs are sorted
// by line first. Two legs on one line stand at least four apart (a leg
// across, then one along another line, then one back across).
constexpr std::size_t ASKED_IN_PAIRS = 48;
constexpr std::size_t FEWEST_APART = 4;
// At most this many loops are cut from one wire, so that a hostile one of
// many costs a bounded number of passes.
constexpr std::size_t MOST_CUTS = 64;

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> first_loop(std::span<const router::Point> corners) {
  if (corners.size() < FEWEST_APART + 2) return std::nullopt;
  const std::size_t legs = corners.size() - 1;
  const auto leg = [&](std::size_t k) { return stretch_of(corners[k], corners[k + 1]); };
  // The earliest leg before `j` that meets it.
  const auto earliest_met = [&](std::size_t j) -> std::optional<std::size_t> {
    const Stretch later = leg(j);
    for (std::size_t i = 0; i + FEWEST_APART <= j; ++i)
      if (meet(leg(i), later)) return i;
    return std::nullopt;
  };
  if (legs <= ASKED_IN_PAIRS) {
    for (std::size_t j = FEWEST_APART; j < legs; ++j)
      if (const std::optional<std::size_t> i = earliest_met(j)) return std::pair(j, *i);
    return std::nullopt;
  }
  // A long wire: first whether any two legs meet, by line and then along
  // it (a leg meets one before it there when it starts within the reach of
  // those before it), most often none.
  std::vector<Stretch> stretches(legs);
  for (std::size_t k = 0; k < legs; ++k) stretches[k] = leg(k);
  std::sort(stretches.begin(), stretches.end(), [](const Stretch& x, const Stretch& y) {
    if (x.vertical != y.vertical) return x.vertical < y.vertical;
    if (x.line != y.line) return x.line < y.line;
    return x.lo < y.lo;
  });
  bool any = false;
  for (std::size_t k = 1; k < legs && !any; ++k) {
    const Stretch& a = stretches[k - 1];
    const Stretch& b = stretches[k];
    any = a.vertical == b.vertical && a.line == b.line && b.lo <= a.hi;
    // Reach carried on along the line: a longer leg before may meet this one.
    if (!any && a.vertical == b.vertical && a.line == b.line && a.hi > b.hi) stretches[k].hi = a.hi;
  }
  if (!any) return std::nullopt;
  // Then the first leg, in the wire's order, that meets one before it:
  // the stretches run along so far, merged, by line.
  std::map<std::pair<bool, std::int64_t>, std::map<std::int64_t, std::int64_t>> run;
  for (std::size_t j = 0; j < legs; ++j) {
    const Stretch s = leg(j);
    std::map<std::int64_t, std::int64_t>& on_line = run[{s.vertical, s.line}];
    auto next = on_line.upper_bound(s.hi);
    if (next != on_line.begin() && std::prev(next)->second >= s.lo) return std::pair(j, *earliest_met(j));
    // It meets none: the stretches of a line stay apart, in order.
    on_line.emplace(s.lo, s.hi);
  }
  return std::nullopt;
}

bool cut_loops(std::vector<router::Point>& corners, std::span<const router::Point> locked) {
  bool cut = false;
  for (std::size_t cuts = 0; cuts < MOST_CUTS; ++cuts) {
    const auto loop = first_loop(corners);
    if (!loop) break;
    const auto [j, i] = *loop;
    // Corners i + 1 to j go: from corner i the wire runs on to corner j + 1.
    const bool holds_locked = std::any_of(corners.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                          corners.begin() + static_cast<std::ptrdiff_t>(j) + 1, [&](router::Point p) {
                                            return std::find(locked.begin(), locked.end(), p) != locked.end();
                                          });
    if (holds_locked) break;
    corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(i) + 1, corners.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    keep_corners(corners);
    cut = true;
  }
  return cut;
}

}  // namespace quernel::editor::widget
