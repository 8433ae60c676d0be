// The router's leg search against the plain reference on random boards:
// blocks, channels some of which cost below 0, weights raised at random
// (small, wire-sized, huge, now and then negative) and whole wire sets
// routed in order, each wire's cost laid before the next as the drawing
// layer does, now and then only once the searches reach them. Every leg
// must match the reference point for point, ties included, whatever the
// search does to be fast (bound, landmarks measured again as wires are
// laid, the costs to a far leg's goal, kept scratch).

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/closed_router.h"
#include "router/testing/reference_search.h"
#include "router/testing/scenes.h"

namespace quernel::router {
namespace {

using Board = testing::NamedScene;

std::vector<Board> boards() {
  std::vector<Board> out;
  for (std::uint32_t seed = 11; seed <= 14; ++seed) {
    const int blocks = 4 + static_cast<int>(seed % 3) * 5;
    const int size = 20 + static_cast<int>(seed % 2) * 15;
    out.push_back({fmt::format("random {} ({} blocks, {} cells)", seed, blocks, size), testing::random_scene(seed, blocks, size)});
  }
  out.push_back({"grid 3", testing::grid_scene(3)});
  // Channels that cost below 0 from the start: some of the lattice's own
  // weights are negative before any cost is laid, and the search must not
  // trust its bound.
  RouterNGBuilder falling = testing::random_scene(15, 9, 30);
  for (std::size_t k = 0; k < falling.seeds.size(); k += 5) falling.seeds[k].cost = Cost{-COST_ONE.raw / 2};
  out.push_back({"random 15, some channels below 0", std::move(falling)});
  return out;
}

TEST(RouterSearchIdentity, EveryLegOfRandomWireSetsMatchesTheReference) {
  for (Board& board : boards()) {
    ClosedRouter router = std::move(board.builder).build_closed();
    // Weighed with every cost at once, for the reference to read.
    ClosedRouter laid = router;
    const LatticeGraph& g = laid.lattice().graph;
    ASSERT_GT(g.node_count(), 1u) << board.name;
    std::mt19937 rng(static_cast<std::uint32_t>(g.node_count()));
    const auto uniform = [&](std::size_t lo, std::size_t hi) { return std::uniform_int_distribution<std::size_t>(lo, hi)(rng); };
    const auto any_node = [&] { return static_cast<std::uint32_t>(uniform(0, g.node_count() - 1)); };
    const auto point_of = [&](std::uint32_t n) { return g.points[n]; };

    // Weights raised along random runs of edges before and between wires.
    const auto raise_some = [&](int runs, bool allow_negative) {
      for (int i = 0; i < runs; ++i) {
        const std::uint32_t at = any_node();
        const Direction d = uniform(0, 1) == 0 ? Direction::Right : Direction::Down;
        std::uint32_t end = at;
        for (std::size_t steps = uniform(1, 6); steps > 0 && g.neighbour(end, d) != NO_NODE; --steps) end = g.neighbour(end, d);
        if (end == at) continue;
        Cost cost = WIRE_COST;
        switch (uniform(0, 9)) {
          case 0: cost = Cost{std::int64_t{1} << 60}; break;  // far past the small-cost shortcuts
          case 1: cost = Cost{static_cast<std::int64_t>(uniform(0, 1 << 30))}; break;
          case 2: cost = allow_negative ? Cost{-COST_ONE.raw} : Cost{0}; break;
          default: break;
        }
        const Point a = point_of(at);
        const Point b = point_of(end);
        router.add_wire_cost(a.x.value, a.y.value, b.x.value, b.y.value, cost);
        laid.add_wire_cost(a.x.value, a.y.value, b.x.value, b.y.value, cost);
      }
    };
    raise_some(10, false);
    for (int wire = 0; wire < 45; ++wire) {
      if (wire % 15 == 14) raise_some(5, board.name.starts_with("random 13"));
      const std::uint32_t from = any_node();
      const std::uint32_t to = wire % 17 == 0 ? from : any_node();
      const auto dir = static_cast<Direction>(uniform(0, 4));
      const std::optional<testing::ReferencePath> want = testing::reference_search(g, from, dir, to);
      const Point a = point_of(from);
      const Point b = point_of(to);
      const LegPath leg = wire % 3 == 1 ? router.route_far_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir)
                                        : router.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      const std::string where = fmt::format("{} wire {}", board.name, wire);
      if (!want) {
        // No path: the L fallback, three points.
        EXPECT_EQ(leg.points.size(), 3u) << where;
        continue;
      }
      std::vector<Point> points;
      for (const std::uint32_t n : want->nodes) points.push_back(point_of(n));
      ASSERT_EQ(leg.points, points) << where;
      EXPECT_EQ(leg.arrival, want->arrival) << where;
      if (wire % 2 == 0) {
        router.bump_leg(leg.points, WIRE_COST);
      } else {
        router.defer_leg(leg.points, WIRE_COST);
      }
      laid.bump_leg(leg.points, WIRE_COST);
    }
  }
}

}  // namespace
}  // namespace quernel::router
