#include "editor/edit/backtrack.h"

#include <optional>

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

std::vector<std::size_t> backtracking_ordinals(std::span<const doc::Waypoint> corners, doc::GridPoint start,
                                               doc::GridPoint end) {
  struct Corner {
    doc::GridPoint pos;
    std::size_t ordinal;
  };
  std::vector<Corner> remaining;
  remaining.reserve(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) remaining.push_back({corners[i].pos, i});

  std::vector<std::size_t> removed;
  for (;;) {
    std::optional<std::size_t> spike;
    for (std::size_t i = 0; i < remaining.size() && !spike; ++i) {
      const doc::GridPoint p = i == 0 ? start : remaining[i - 1].pos;
      const doc::GridPoint s = i + 1 == remaining.size() ? end : remaining[i + 1].pos;
      if (is_spike(p, remaining[i].pos, s)) spike = i;
    }
    if (!spike) break;
    removed.push_back(remaining[*spike].ordinal);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(*spike));
  }
  return removed;
}

}  // namespace quernel::editor::edit
