#include "editor/widget/wires/wire_detour.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <tuple>

#include "editor/widget/wires/materialize_corners.h"

namespace quernel::editor::widget {

namespace {

// A closed box of cells in 64 bits.
struct CellBox {
  std::int64_t x0, y0, x1, y1;
  bool holds(router::Point p) const { return x0 <= p.x.value && p.x.value <= x1 && y0 <= p.y.value && p.y.value <= y1; }
};

CellBox box_of(const router::Block& r) { return {r.x0, r.y0, r.x1, r.y1}; }

// Whether the obstacle covers the point inside, not on its edge: a pin it
// covers, which a wire leaves only through it. An anchor on its edge is
// left along the edge or away from it.
bool covers_inside(const router::Block& r, router::Point p) {
  return r.x0 < p.x.value && p.x.value < r.x1 && r.y0 < p.y.value && p.y.value < r.y1;
}

bool covers_an_end(const router::Block& r, router::Point start, router::Point end) {
  return covers_inside(r, start) || covers_inside(r, end);
}

// A turn costs as many cells: a way round of two turns is preferred to one
// of four a few cells shorter.
constexpr std::int64_t TURN_COST = 8;
// A box of more cells is not searched: a leg that long is no pin's stub.
constexpr std::int64_t MOST_CELLS = 1 << 18;

constexpr std::array<std::array<int, 2>, 4> STEPS{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// Whether the straight leg runs through the inside of an obstacle that
// covers neither end of the wire inside.
bool leg_inside(router::Point a, router::Point b, router::Point start, router::Point end, const Obstacles& obstacles) {
  if (a == b || (a.x != b.x && a.y != b.y)) return false;
  const std::vector<router::Block>& rects = obstacles.rects();
  const bool row = a.y == b.y;
  const std::int32_t at = row ? a.y.value : a.x.value;
  const std::int32_t lo = row ? std::min(a.x.value, b.x.value) : std::min(a.y.value, b.y.value);
  const std::int32_t hi = row ? std::max(a.x.value, b.x.value) : std::max(a.y.value, b.y.value);
  for (const std::uint32_t k : row ? obstacles.in_row(at) : obstacles.in_col(at)) {
    const router::Block& r = rects[k];
    if (covers_an_end(r, start, end)) continue;
    const auto [across0, across1, along0, along1] =
        row ? std::array{r.y0, r.y1, r.x0, r.x1} : std::array{r.x0, r.x1, r.y0, r.y1};
    if (across0 < at && at < across1 && lo < along1 && along0 < hi) return true;
  }
  return false;
}

}  // namespace

std::size_t legs_inside(std::span<const router::Point> chain, const Obstacles& obstacles) {
  std::size_t out = 0;
  for (std::size_t i = 1; i < chain.size(); ++i)
    if (leg_inside(chain[i - 1], chain[i], chain.front(), chain.back(), obstacles)) ++out;
  return out;
}

namespace {

// The box of cells within `margin` of the leg's box.
CellBox leg_box(router::Point a, router::Point b, std::int64_t margin) {
  return {std::int64_t{std::min(a.x.value, b.x.value)} - margin, std::int64_t{std::min(a.y.value, b.y.value)} - margin,
          std::int64_t{std::max(a.x.value, b.x.value)} + margin, std::int64_t{std::max(a.y.value, b.y.value)} + margin};
}

std::int64_t cells_of(const CellBox& box) { return (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1); }

// `detour` searched within the box alone.
std::optional<std::vector<router::Point>> detour_within(const CellBox& box, router::Point a, router::Point b,
                                                        router::Point start, router::Point end,
                                                        const Obstacles& obstacles) {
  const std::int64_t w = box.x1 - box.x0 + 1;
  const std::int64_t h = box.y1 - box.y0 + 1;
  const auto cell = [&](std::int64_t x, std::int64_t y) { return static_cast<std::size_t>((y - box.y0) * w + (x - box.x0)); };
  // Per cell: 1 where an obstacle covering an anchor inside covers it, or
  // on the edge of one an anchor stands on (the way may pass but not turn
  // there), 2 where any other obstacle covers it.
  std::vector<std::uint8_t> closed(static_cast<std::size_t>(w * h), 0);
  for (const router::Block& r : obstacles.rects()) {
    const bool covers_end = covers_an_end(r, start, end);
    const bool edge_passes = covers_end || box_of(r).holds(start) || box_of(r).holds(end);
    const std::int64_t x0 = std::max<std::int64_t>(r.x0, box.x0);
    const std::int64_t x1 = std::min<std::int64_t>(r.x1, box.x1);
    const std::int64_t y0 = std::max<std::int64_t>(r.y0, box.y0);
    const std::int64_t y1 = std::min<std::int64_t>(r.y1, box.y1);
    for (std::int64_t y = y0; y <= y1; ++y) {
      for (std::int64_t x = x0; x <= x1; ++x) {
        const bool on_edge = x == r.x0 || x == r.x1 || y == r.y0 || y == r.y1;
        const std::uint8_t mark = covers_end || (edge_passes && on_edge) ? 1 : 2;
        closed[cell(x, y)] = std::max(closed[cell(x, y)], mark);
      }
    }
  }
  // Dijkstra over (cell, heading); ties go to the lower state, so the way
  // found depends on nothing but the leg and the obstacles.
  const std::size_t states = closed.size() * STEPS.size();
  constexpr std::int64_t FAR = std::numeric_limits<std::int64_t>::max();
  std::vector<std::int64_t> cost(states, FAR);
  std::vector<std::uint32_t> from(states, std::numeric_limits<std::uint32_t>::max());
  using Entry = std::tuple<std::int64_t, std::uint32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const std::size_t first = cell(a.x.value, a.y.value);
  for (std::size_t d = 0; d < STEPS.size(); ++d) {
    cost[first * 4 + d] = 0;
    open.emplace(0, static_cast<std::uint32_t>(first * 4 + d));
  }
  const std::size_t goal = cell(b.x.value, b.y.value);
  std::optional<std::uint32_t> reached;
  while (!open.empty()) {
    const auto [c, s] = open.top();
    open.pop();
    if (c != cost[s]) continue;
    if (s / 4 == goal) {
      reached = s;
      break;
    }
    const std::size_t at = s / 4;
    const std::size_t heading = s % 4;
    const std::int64_t x = box.x0 + static_cast<std::int64_t>(at) % w;
    const std::int64_t y = box.y0 + static_cast<std::int64_t>(at) / w;
    for (std::size_t d = 0; d < STEPS.size(); ++d) {
      if ((d ^ 1) == heading) continue;  // no turning back
      const std::int64_t nx = x + STEPS[d][0];
      const std::int64_t ny = y + STEPS[d][1];
      if (nx < box.x0 || nx > box.x1 || ny < box.y0 || ny > box.y1 || closed[cell(nx, ny)] == 2) continue;
      const bool turns = d != heading && at != first;
      if (turns && closed[at] != 0) continue;
      const std::int64_t next_cost = c + 1 + (turns ? TURN_COST : 0);
      const std::size_t next = cell(nx, ny) * 4 + d;
      if (next_cost < cost[next]) {
        cost[next] = next_cost;
        from[next] = s;
        open.emplace(next_cost, static_cast<std::uint32_t>(next));
      }
    }
  }
  if (!reached) return std::nullopt;
  std::vector<router::Point> path;
  for (std::uint32_t s = *reached;; s = from[s]) {
    const std::int64_t at = s / 4;
    path.push_back(router::point(static_cast<std::int32_t>(box.x0 + at % w), static_cast<std::int32_t>(box.y0 + at / w)));
    if (from[s] == std::numeric_limits<std::uint32_t>::max()) break;
  }
  std::reverse(path.begin(), path.end());
  keep_corners(path);
  return path;
}

}  // namespace

std::optional<std::vector<router::Point>> detour(router::Point a, router::Point b, router::Point start,
                                                 router::Point end, const Obstacles& obstacles) {
  // The near box first, where almost every way round lies; a wider one
  // finds no shorter way where the near one finds any.
  for (std::int64_t margin = DETOUR_MARGIN; margin <= DETOUR_MOST_MARGIN; margin *= 2) {
    const CellBox box = leg_box(a, b, margin);
    if (cells_of(box) > MOST_CELLS) break;
    if (auto way = detour_within(box, a, b, start, end, obstacles)) return way;
  }
  return std::nullopt;
}

std::vector<router::Point> around_obstacles(std::span<const router::Point> chain, const Obstacles& obstacles) {
  if (chain.size() < 2) return {chain.begin(), chain.end()};
  const router::Point start = chain.front();
  const router::Point end = chain.back();
  // A corner an obstacle covers is dropped by a refresh with a router.
  std::vector<router::Point> kept;
  kept.push_back(start);
  for (std::size_t i = 1; i + 1 < chain.size(); ++i)
    if (!obstacles.covers(chain[i])) kept.push_back(chain[i]);
  kept.push_back(end);
  std::vector<router::Point> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) {
      const router::Point a = kept[i - 1];
      const router::Point b = kept[i];
      const bool slanted = a.x != b.x && a.y != b.y;
      if (slanted || leg_inside(a, b, start, end, obstacles))
        if (const auto way = detour(a, b, start, end, obstacles)) out.insert(out.end(), way->begin() + 1, way->end() - 1);
    }
    out.push_back(kept[i]);
  }
  keep_corners(out);
  return out;
}

std::optional<WayRound> way_round(std::span<const router::Point> drawn, const Obstacles& obstacles,
                                  std::span<const doc::Waypoint> working) {
  const std::size_t inside = legs_inside(drawn, obstacles);
  if (inside == 0) return std::nullopt;
  const std::vector<router::Point> around = around_obstacles(drawn, obstacles);
  WayRound out{{}, inside};
  out.corners.reserve(around.size());
  for (std::size_t i = 1; i + 1 < around.size(); ++i) {
    const doc::GridPoint at = to_grid(around[i]);
    const bool locked = std::ranges::any_of(working, [&](const doc::Waypoint& w) { return w.locked && w.pos == at; });
    out.corners.push_back({at, locked});
  }
  return out;
}

Box way_round_reach(std::span<const router::Point> chain) {
  Box out = Box::of(to_grid(chain.front()), to_grid(chain.front()));
  for (const router::Point p : chain) out.add(Box::of(to_grid(p), to_grid(p)));
  return out.grown(DETOUR_MOST_MARGIN);
}

}  // namespace quernel::editor::widget
