#include "editor/widget/solve/wire_laying.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "router/blocks_on_lines.h"

namespace quernel::editor::widget {
namespace {

using presentation::RouteEdge;
using presentation::RouteGeometry;
using router::Block;

// Blocks every edge as the obstacles do where it runs along a line, and as
// the blocks on lines do otherwise: a frame base's blocks when they are the
// obstacles' rectangles. `Says` tells whether it says so, which lets the
// keep test leave out the edges that are drawn legs.
template <bool Says>
struct ObstacleBlocks {
  const Obstacles& obstacles;
  const std::vector<Block>& blocks;
  const router::BlockAxisIndex& index;
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    if ((xa == xb) != (ya == yb)) return obstacles.blocks(router::point(xa, ya), router::point(xb, yb));
    return router::wire_blocked(blocks, index, xa, ya, xb, yb);
  }
  bool blocks_as_obstacles() const
    requires Says
  {
    return true;
  }
};

// A wire through random cells, most legs straight, its edges as a refresh
// draws them or not: split along a leg, doubling back over a stretch (which
// the drawn corners leave out), slanted, of no length, or not joined to
// the edge before.
RouteGeometry random_wire(std::mt19937& rng) {
  const auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  doc::GridPoint at{in(-20, 40), in(-20, 40)};
  RouteGeometry g;
  g.start = at;
  const auto edge = [&](doc::GridPoint from, doc::GridPoint to) { g.edges.insert_value(RouteEdge{from, to}); };
  const int legs = in(1, 5);
  for (int l = 0; l < legs; ++l) {
    doc::GridPoint next = at;
    (l % 2 == 0 ? next.x : next.y) += in(-15, 15);
    switch (rng() % 8) {
      case 0: {  // split in two
        const doc::GridPoint mid{(at.x + next.x) / 2, (at.y + next.y) / 2};
        edge(at, mid);
        edge(mid, next);
        break;
      }
      case 1: {  // runs past the corner and comes back
        doc::GridPoint past = next;
        (l % 2 == 0 ? past.x : past.y) += next.x - at.x + next.y - at.y >= 0 ? in(1, 6) : -in(1, 6);
        edge(at, past);
        edge(past, next);
        break;
      }
      case 2:  // slanted
        next = {next.x + in(-3, 3), next.y + in(-3, 3)};
        edge(at, next);
        break;
      case 3:  // of no length, then the leg
        edge(at, at);
        edge(at, next);
        break;
      case 4:  // from somewhere else
        edge({at.x + in(-4, 4), at.y + in(-4, 4)}, next);
        break;
      default:
        edge(at, next);
    }
    at = next;
  }
  g.end = at;
  return g;
}

// Leaving out the edges that are drawn legs answers as asking every edge.
TEST(StillFits, AnswersTheSameWhereTheEdgesThatAreDrawnLegsAreNotAskedAgain) {
  int kept = 0;
  int refused = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    std::vector<Block> blocks;
    for (int i = 0; i < 12; ++i) {
      const int x = in(-20, 40), y = in(-20, 40);
      blocks.push_back(Block::from_corners(x, y, x + in(1, 6), y + in(1, 6)));
    }
    const Obstacles obstacles(blocks);
    const router::BlockAxisIndex index = router::BlockAxisIndex::build(blocks);
    const ObstacleBlocks<true> says{obstacles, blocks, index};
    const ObstacleBlocks<false> asks_all{obstacles, blocks, index};
    for (int w = 0; w < 300; ++w) {
      const RouteGeometry g = random_wire(rng);
      const AnchoredRoute a(presentation::cell_to_world(g.start), doc::RouteId{1}, presentation::cell_to_world(g.end));
      const bool expected = still_fits(g, a, asks_all, false, obstacles);
      ASSERT_EQ(still_fits(g, a, says, false, obstacles), expected) << "seed " << seed << " wire " << w;
      (expected ? kept : refused) += 1;
    }
  }
  // Both answers come up often enough for the comparison to mean something.
  EXPECT_GT(kept, 500);
  EXPECT_GT(refused, 500);
}

}  // namespace
}  // namespace quernel::editor::widget
