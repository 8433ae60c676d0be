#include "editor/edit/backtrack.h"

namespace quernel::editor::edit {
namespace {

// Whether c reverses direction between p and s along one shared line.
// Differences are taken in 64 bits: corners may lie anywhere in 32 bits.
bool is_spike(doc::GridPoint p, doc::GridPoint c, doc::GridPoint s) {
  const auto reverses = [](std::int64_t a, std::int64_t b, std::int64_t next) {
    return b != a && next != b && ((b - a > 0) != (next - b > 0));
  };
  if (p.y == c.y && c.y == s.y && reverses(p.x, c.x, s.x)) return true;
  if (p.x == c.x && c.x == s.x && reverses(p.y, c.y, s.y)) return true;
  return false;
}

}  // namespace

// Taking out a spike changes the neighbours of the two corners beside it
// only, so no corner before the one ahead of it becomes a spike: the scan
// steps back one corner after each removal rather than restarting, and
// finds the same spikes in the same order in linear time.
std::vector<std::size_t> backtracking_ordinals(std::span<const doc::Waypoint> corners, doc::GridPoint start,
                                               doc::GridPoint end) {
  // A spike is one from the start or none is: most wires have none, and
  // are told so without a list.
  const std::size_t n = corners.size();
  bool any = false;
  for (std::size_t i = 0; i < n && !any; ++i)
    any = is_spike(i == 0 ? start : corners[i - 1].pos, corners[i].pos, i + 1 == n ? end : corners[i + 1].pos);
  if (!any) return {};
  // The corners not yet removed, linked both ways; `none` past either end.
  const std::size_t none = n;
  std::vector<std::size_t> before(n);
  std::vector<std::size_t> after(n);
  for (std::size_t i = 0; i < n; ++i) {
    before[i] = i == 0 ? none : i - 1;
    after[i] = i + 1;
  }
  std::vector<std::size_t> removed;
  std::size_t at = n == 0 ? none : 0;
  while (at != none) {
    const doc::GridPoint p = before[at] == none ? start : corners[before[at]].pos;
    const doc::GridPoint s = after[at] == none ? end : corners[after[at]].pos;
    if (!is_spike(p, corners[at].pos, s)) {
      at = after[at];
      continue;
    }
    removed.push_back(at);
    if (before[at] != none) after[before[at]] = after[at];
    if (after[at] != none) before[after[at]] = before[at];
    at = before[at] != none ? before[at] : after[at];
  }
  return removed;
}

}  // namespace quernel::editor::edit
