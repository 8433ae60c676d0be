#include "router/builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "router/ci_stats.h"
#include "router/testing/printing.h"
#include "router/testing/scenes.h"

namespace quernel::router {
namespace {

using Spans = std::vector<ChannelSpan>;

constexpr Cost INNER = INNER_MOAT_COST;
constexpr Cost OUTER = OUTER_MOAT_COST;

TEST(RouterPoint, OrdersByXThenYAndPrintsItsFields) {
  EXPECT_LT(point(1, 9), point(2, -9));
  EXPECT_LT(point(2, -9), point(2, 0));
  EXPECT_LT(order_key(point(1, 9)), order_key(point(2, -9)));
  EXPECT_LT(order_key(point(INT32_MIN, INT32_MAX)), order_key(point(-1, INT32_MIN)));
  EXPECT_EQ(from_order_key(order_key(point(-7, 12))), point(-7, 12));
  EXPECT_EQ(debug_text(point(3, -2)), "Point { x: CoordX(3), y: CoordY(-2) }");
  EXPECT_EQ(CoordX::min(4, -4), -4);
  EXPECT_EQ(CoordY::max(4, -4), 4);
}

TEST(RouterBuilder, BlockGetsFiveMoatRingsOfEightSeeds) {
  RouterNGBuilder b;
  b.add_block(0, 0, 10, 10);
  ASSERT_EQ(b.blocks, (std::vector<Block>{{0, 0, 10, 10}}));
  ASSERT_EQ(b.seeds.size(), 40u);
  // The innermost ring, two cells out, in its order.
  const std::vector<ChannelSeed> inner{
      {-2, 0, INNER, true},  {-2, 10, INNER, true}, {12, 0, INNER, true},  {12, 10, INNER, true},
      {0, -2, INNER, false}, {10, -2, INNER, false}, {0, 12, INNER, false}, {10, 12, INNER, false},
  };
  EXPECT_EQ(std::vector<ChannelSeed>(b.seeds.begin(), b.seeds.begin() + 8), inner);
  // The outermost ring, six cells out.
  EXPECT_EQ(b.seeds[32], (ChannelSeed{-6, 0, OUTER, true}));
  EXPECT_EQ(b.seeds[39], (ChannelSeed{10, 16, OUTER, false}));
  for (std::size_t i = 8; i < 40; ++i) EXPECT_EQ(b.seeds[i].cost, OUTER) << i;

  // Corners in any order give the same block and seeds.
  RouterNGBuilder swapped;
  swapped.add_block(10, 10, 0, 0);
  EXPECT_EQ(swapped.blocks, b.blocks);
  EXPECT_EQ(swapped.seeds, b.seeds);
}

TEST(RouterBuilder, PixelCornersRoundHalvesAwayFromZeroAndSaturate) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float px;
    std::int32_t cell;
  } cases[] = {{-7.5f, -1}, {7.5f, 1}, {7.4f, 0}, {22.5f, 2}, {-22.5f, -2}, {nan, 0}, {1e30f, INT32_MAX},
               {-1e30f, INT32_MIN}};
  for (const Case& c : cases) {
    RouterNGBuilder b;
    b.add_block(c.px, 0.0f, 150.0f, 150.0f);
    EXPECT_EQ(Block::from_corners(c.cell, 0, 10, 10), b.blocks.at(0)) << c.px;
  }
  // Moat lines of blocks at the 32-bit limits stop at the limits.
  RouterNGBuilder edge;
  edge.add_block(1e30f, 0.0f, 1e30f, 15.0f);
  EXPECT_EQ(edge.seeds[2].x, INT32_MAX);
}

// One block from (0, 0) to (10, 10) and one seed: the spans it stores.
struct SeedCase {
  ChannelSeed seed;
  Spans stored;  // on the seed's line
};

TEST(RouterBuilder, SeedsStopAtBlocksAndTheirRing) {
  const SeedCase cases[] = {
      // A horizontal seed in the column just left of the block is refused.
      {{-1, 5, Cost{0}, false}, {}},
      {{5, 5, Cost{0}, false}, {}},
      // Beside the block: up to the column just outside it.
      {{-5, 5, Cost{0}, false}, {{Cost{0}, CHANNEL_LOW, -1}}},
      {{-5, -1, Cost{0}, false}, {{Cost{0}, CHANNEL_LOW, -1}}},
      {{20, 10, Cost{7}, false}, {{Cost{7}, 11, CHANNEL_HIGH}}},
      // The row just beyond the ring is free.
      {{5, -2, Cost{0}, false}, {{Cost{0}, CHANNEL_LOW, CHANNEL_HIGH}}},
      // A vertical seed in the column just left reaches the block's edge row.
      {{-1, 20, Cost{0}, true}, {{Cost{0}, 10, CHANNEL_HIGH}}},
      {{-1, 5, Cost{0}, true}, {}},
      {{11, -3, Cost{0}, true}, {{Cost{0}, CHANNEL_LOW, 0}}},
      {{12, 5, Cost{0}, true}, {{Cost{0}, CHANNEL_LOW, CHANNEL_HIGH}}},
  };
  for (const SeedCase& c : cases) {
    RouterNGBuilder b;
    b.blocks.push_back({0, 0, 10, 10});  // a bare block, without moats
    b.seeds.push_back(c.seed);
    const ClosedRouter router = std::move(b).build_closed();
    const ChannelMap& map = c.seed.vertical ? router.lattice().vchannels : router.lattice().hchannels;
    const std::int32_t line = c.seed.vertical ? c.seed.x : c.seed.y;
    const auto it = map.find(line);
    const Spans stored = it == map.end() ? Spans{} : it->second;
    EXPECT_EQ(stored, c.stored) << "seed at (" << c.seed.x << ", " << c.seed.y << ")"
                                << (c.seed.vertical ? " vertical" : " horizontal");
  }
}

TEST(RouterBuilder, SeedBetweenBlocksStopsAtTheNearestOnEachSide) {
  RouterNGBuilder b;
  b.blocks = {{0, 0, 4, 4}, {20, 0, 24, 4}, {10, 30, 12, 40}, {8, -20, 14, -15}, {30, 0, 40, 4}};
  b.seeds = {{15, 2, Cost{1}, false}, {11, 10, Cost{2}, true}};
  const ClosedRouter router = std::move(b).build_closed();
  // The row runs from just right of the first block to just left of the
  // second, the column from the edge row of the block above to that of the
  // block below; the lattice cuts both where they cross.
  EXPECT_EQ(router.lattice().hchannels.at(2), (Spans{{Cost{1}, 5, 19}}));
  EXPECT_EQ(router.lattice().vchannels.at(11), (Spans{{Cost{2}, -15, 30}}));
  EXPECT_EQ(testing::row_edges(router.lattice(), 2), (Spans{{Cost{1}, 5, 11}, {Cost{1}, 11, 19}}));
  EXPECT_EQ(testing::column_edges(router.lattice(), 11), (Spans{{Cost{2}, -15, 2}, {Cost{2}, 2, 30}}));
}

TEST(RouterBuilder, ExtraPointsGrowAZeroCostCross) {
  RouterNGBuilder b;
  b.points = {point(0, 0), point(10, 0)};
  const ClosedRouter router = std::move(b).build_closed();
  const RouterNG& r = router.lattice();
  EXPECT_EQ(r.requests.points, (std::vector<Point>{point(0, 0), point(10, 0)}));
  // Both points seeded the same row, which the lattice splits at both columns.
  EXPECT_EQ(r.hchannels.at(0), (Spans{{Cost{0}, CHANNEL_LOW, CHANNEL_HIGH}}));
  EXPECT_EQ(testing::row_edges(r, 0), (Spans{{Cost{0}, CHANNEL_LOW, 0}, {Cost{0}, 0, 10}, {Cost{0}, 10, CHANNEL_HIGH}}));
  for (const std::int32_t x : {0, 10}) {
    EXPECT_EQ(r.vchannels.at(x), (Spans{{Cost{0}, CHANNEL_LOW, CHANNEL_HIGH}})) << x;
    EXPECT_EQ(testing::column_edges(r, x), (Spans{{Cost{0}, CHANNEL_LOW, 0}, {Cost{0}, 0, CHANNEL_HIGH}})) << x;
  }
  EXPECT_EQ(r.node_set(), (std::vector<Point>{point(CHANNEL_LOW, 0), point(0, CHANNEL_LOW), point(0, 0),
                                            point(0, CHANNEL_HIGH), point(10, CHANNEL_LOW), point(10, 0),
                                            point(10, CHANNEL_HIGH), point(CHANNEL_HIGH, 0)}));
  EXPECT_FALSE(r.dirty);
}

TEST(RouterBuilder, ClearMoatSideIsStoredTwiceAndMerged) {
  RouterNGBuilder b;
  b.add_block(0, 0, 10, 10);
  const ClosedRouter router = std::move(b).build_closed();
  const RouterNG& r = router.lattice();
  // The innermost left moat: column -2, unbounded, both seeds' spans merged.
  ASSERT_TRUE(r.vchannels.contains(-2));
  const Spans& left = r.vchannels.at(-2);
  EXPECT_EQ(left.front().lo, CHANNEL_LOW);
  EXPECT_EQ(left.back().hi, CHANNEL_HIGH);
  for (const ChannelSpan& piece : left) EXPECT_EQ(piece.cost, Cost{6710886});
  // The outer rings cost just under 0.2 per side.
  for (const ChannelSpan& piece : r.vchannels.at(-6)) EXPECT_EQ(piece.cost, Cost{3355442});
  ASSERT_TRUE(r.hchannels.contains(-2));
  EXPECT_FALSE(r.hchannels.contains(-1));
  EXPECT_FALSE(r.vchannels.contains(-1));
}

// One router rebuilt in place over a run of scenes, after wire costs and
// searches on each, answers exactly as a freshly built one: the same
// fingerprint, statistics line and legs.
// Seeding every channel at once gives the channels and lattice of seeding
// them one by one and merging: on grids (seeds of a line in order along it)
// and scattered scenes, each also with its seeds shuffled.
TEST(RouterBuilder, SeedingAllAtOnceMatchesSeedingOneByOne) {
  std::vector<RouterNGBuilder> scenes;
  scenes.push_back(testing::grid_scene(5));
  for (std::uint32_t seed = 1; seed <= 6; ++seed) scenes.push_back(testing::random_scene(seed, 25, 50));
  std::mt19937 rng(3);
  for (std::size_t i = 0, n = scenes.size(); i < n; ++i) {
    RouterNGBuilder shuffled = scenes[i];
    std::shuffle(shuffled.seeds.begin(), shuffled.seeds.end(), rng);
    scenes.push_back(std::move(shuffled));
  }
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const ClosedRouter at_once = RouterNGBuilder(scenes[i]).build_closed();
    RouterNG one_by_one;
    one_by_one.blocks = scenes[i].blocks;
    one_by_one.axis_index = BlockAxisIndex::build(one_by_one.blocks);
    for (const ChannelSeed& s : scenes[i].seeds) {
      if (s.vertical) {
        one_by_one.seed_vert_channel(s.x, s.y, s.cost);
      } else {
        one_by_one.seed_horiz_channel(s.x, s.y, s.cost);
      }
    }
    for (const Point p : scenes[i].points) {
      one_by_one.seed_horiz_channel(p.x.value, p.y.value, Cost{0});
      one_by_one.seed_vert_channel(p.x.value, p.y.value, Cost{0});
    }
    one_by_one.update();
    EXPECT_EQ(at_once.lattice().hchannels, one_by_one.hchannels) << i;
    EXPECT_EQ(at_once.lattice().vchannels, one_by_one.vchannels) << i;
    EXPECT_EQ(at_once.lattice().node_set(), one_by_one.node_set()) << i;
  }
}

TEST(RouterBuilder, RebuiltRouterMatchesAFreshOne) {
  std::vector<RouterNGBuilder> scenes;
  scenes.push_back(testing::grid_scene(3));
  for (std::uint32_t seed = 1; seed <= 3; ++seed) scenes.push_back(testing::random_scene(seed, 20, 60));
  scenes.push_back(testing::grid_scene(6));
  scenes.push_back(RouterNGBuilder{});  // nothing at all
  scenes.push_back(testing::grid_scene(2));
  RouterNGBuilder points;
  points.points = {point(0, 0), point(10, 0), point(10, 7)};
  scenes.push_back(points);

  ClosedRouter reused = RouterNGBuilder{}.build_closed();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    ci_stats::reset();
    ClosedRouter fresh = RouterNGBuilder(scenes[i]).build_closed();
    const std::string fresh_stats = ci_stats::line("scene");
    ci_stats::reset();
    RouterNGBuilder(scenes[i]).rebuild_closed(reused);
    EXPECT_EQ(ci_stats::line("scene"), fresh_stats) << i;
    EXPECT_EQ(reused.fingerprint(), fresh.fingerprint()) << i;
    EXPECT_EQ(reused.lattice().hchannels, fresh.lattice().hchannels) << i;
    EXPECT_EQ(reused.lattice().vchannels, fresh.lattice().vchannels) << i;
    EXPECT_EQ(reused.lattice().requests.seeds, fresh.lattice().requests.seeds) << i;
    EXPECT_EQ(reused.lattice().requests.points, fresh.lattice().requests.points) << i;
    // Enough legs, each costed into both, for the searches to measure their
    // landmarks; the next scene then starts from a used router.
    const std::vector<Point> nodes = fresh.lattice().node_set();
    std::mt19937 rng(static_cast<std::uint32_t>(i));
    for (int q = 0; q < 60 && !nodes.empty(); ++q) {
      const Point a = nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(rng)];
      const Point b = nodes[std::uniform_int_distribution<std::size_t>(0, nodes.size() - 1)(rng)];
      const auto dir = static_cast<Direction>(q % 5);
      const LegPath got = reused.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      const LegPath want = fresh.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      ASSERT_EQ(got.points, want.points) << i << " leg " << q;
      ASSERT_EQ(got.arrival, want.arrival) << i << " leg " << q;
      reused.bump_leg(got.points, WIRE_COST);
      fresh.bump_leg(want.points, WIRE_COST);
    }
    EXPECT_EQ(reused.fingerprint(), fresh.fingerprint()) << i;
  }
}

// A fresh build reuses the working memory its thread kept from the builds
// before it, whatever their size; a build on a new thread starts from none.
TEST(RouterBuilder, BuildOnKeptScratchMatchesOneOnANewThread) {
  std::vector<RouterNGBuilder> scenes;
  for (std::uint32_t seed = 1; seed <= 4; ++seed) scenes.push_back(testing::random_scene(seed, 10 + 15 * (seed % 3), 60));
  scenes.push_back(testing::grid_scene(6));
  scenes.push_back(RouterNGBuilder{});
  scenes.push_back(testing::grid_scene(2));
  std::mt19937 rng(11);
  for (RouterNGBuilder& scene : scenes) {
    std::uniform_int_distribution<std::int32_t> at(-10, 80);
    for (int i = 0; i < 6; ++i) scene.points.push_back(point(at(rng), at(rng)));
  }

  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const ClosedRouter kept = RouterNGBuilder(scenes[i]).build_closed();
    std::optional<ClosedRouter> plain;
    std::thread([&] { plain = RouterNGBuilder(scenes[i]).build_closed(); }).join();
    EXPECT_EQ(kept.fingerprint(), plain->fingerprint()) << i;
    EXPECT_EQ(kept.lattice().hchannels, plain->lattice().hchannels) << i;
    EXPECT_EQ(kept.lattice().vchannels, plain->lattice().vchannels) << i;
    EXPECT_EQ(kept.lattice().node_set(), plain->lattice().node_set()) << i;
  }
}

TEST(RouterBlock, HugsWireAlongItsEdgeLines) {
  const Block block{0, 0, 10, 10};
  struct Case {
    int xa, ya, xb, yb;
    bool hugs;
  } cases[] = {
      {11, 2, 11, 8, true},     // one cell right of the right edge
      {12, 2, 12, 8, false},    // two cells off
      {-1, 8, -1, 2, true},     // left side, ends in any order
      {11, 10, 11, 20, false},  // touches the extent only at its end
      {11, -5, 11, 0, false},
      {11, -5, 11, 1, true},
      {2, -1, 8, -1, true},     // horizontal, above the top edge
      {2, 11, 8, 11, true},
      {10, 11, 20, 11, false},
      {11, 2, 12, 8, false},  // diagonal
      {11, 5, 11, 5, true},   // a point counts as vertical
  };
  for (const Case& c : cases) {
    EXPECT_EQ(block.hugs_wire(c.xa, c.ya, c.xb, c.yb, 1), c.hugs)
        << "(" << c.xa << ", " << c.ya << ")-(" << c.xb << ", " << c.yb << ")";
  }
  // Far from the 32-bit limits or not, distances do not overflow.
  const Block far{INT32_MIN, INT32_MIN, INT32_MIN + 4, INT32_MIN + 4};
  EXPECT_FALSE(far.hugs_wire(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN + 3, 1));
}

// The axis index gives the answers of a map from every row and column to
// the blocks within one cell of it.
TEST(RouterAxisIndex, AnswersLikeAPerCellIndex) {
  std::mt19937 rng(7);
  std::vector<Block> blocks;
  for (int i = 0; i < 60; ++i) {
    const int x = std::uniform_int_distribution<int>(-30, 30)(rng);
    const int y = std::uniform_int_distribution<int>(-30, 30)(rng);
    blocks.push_back(Block::from_corners(x, y, x + std::uniform_int_distribution<int>(0, 12)(rng),
                                         y + std::uniform_int_distribution<int>(0, 12)(rng)));
  }
  const BlockAxisIndex index = BlockAxisIndex::build(blocks);
  for (int line = -40; line <= 50; ++line) {
    std::vector<std::uint32_t> rows;
    std::vector<std::uint32_t> cols;
    for (std::uint32_t k = 0; k < blocks.size(); ++k) {
      if (blocks[k].y0 - 1 <= line && line <= blocks[k].y1 + 1) rows.push_back(k);
      if (blocks[k].x0 - 1 <= line && line <= blocks[k].x1 + 1) cols.push_back(k);
    }
    EXPECT_EQ(index.blocks_in_row(line), rows) << line;
    EXPECT_EQ(index.blocks_in_col(line), cols) << line;
  }
}

TEST(RouterAxisIndex, HugeBlocksCostNoMemoryPerCell) {
  const std::vector<Block> blocks{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 3, 3}};
  const BlockAxisIndex index = BlockAxisIndex::build(blocks);
  EXPECT_EQ(index.blocks_in_row(INT32_MIN), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(index.blocks_in_row(INT32_MAX), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(index.blocks_in_col(-1), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(index.blocks_in_col(5), (std::vector<std::uint32_t>{0}));

  // Seeding beside such a block works as for any other.
  RouterNGBuilder b;
  b.add_block(-1000000, -1000000, 1000000, 1000000);
  b.add_block(INT32_MIN, 0, INT32_MIN + 2, 2);
  b.seeds.push_back({1000003, 0, Cost{0}, true});
  const ClosedRouter router = std::move(b).build_closed();
  EXPECT_TRUE(router.lattice().vchannels.contains(1000003));
}

}  // namespace
}  // namespace quernel::router
