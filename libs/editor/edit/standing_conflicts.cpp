// The overlaps that stand among a scope's rectangles, found by a sweep over
// their left edges instead of testing every pair: a scope of a thousand
// blocks is drawn every frame.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "editor/edit/move_conflicts.h"

namespace quernel::editor::edit {

std::vector<doc::GridRect> standing_conflicts(std::span<const doc::GridRect> rects) {
  return standing_conflicts(rects, std::numeric_limits<std::size_t>::max());
}

std::vector<doc::GridRect> standing_conflicts(std::span<const doc::GridRect> rects, std::size_t limit) {
  std::vector<doc::GridRect> out;
  if (limit == 0) return out;
  std::vector<std::size_t> order(rects.size());
  for (std::size_t i = 0; i < rects.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rects[a].top_left.x < rects[b].top_left.x; });

  // A rectangle can meet only those begun before it (or at its left edge)
  // that still run past that edge; the test itself is the pair test. Pairs are kept as (i, j), i < j, and
  // sorted at the end; past the limit only the first ones in pair order stay.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  const auto keep_first = [&](std::size_t n) {
    if (pairs.size() <= n) return;
    std::nth_element(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(n), pairs.end());
    pairs.resize(n);
  };
  std::vector<std::size_t> running;
  for (const std::size_t i : order) {
    const doc::GridRect& r = rects[i];
    std::erase_if(running, [&](std::size_t a) { return rects[a].right() <= r.top_left.x; });
    for (const std::size_t a : running)
      if (rects[a].intersects(r)) pairs.emplace_back(std::min(a, i), std::max(a, i));
    if (pairs.size() > limit && pairs.size() - limit > limit) keep_first(limit);
    running.push_back(i);
  }
  keep_first(limit);
  std::sort(pairs.begin(), pairs.end());
  out.reserve(pairs.size());
  for (const auto& [a, b] : pairs)
    if (const auto shared = rects[a].intersection(rects[b])) out.push_back(*shared);
  return out;
}

}  // namespace quernel::editor::edit
