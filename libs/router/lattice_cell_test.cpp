#include "router/lattice_cell.h"

#include <cstdint>
#include <random>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/line_stops.h"

namespace quernel::router {
namespace {

// A random scene: blocks with their moats, loose channel seeds and lattice
// points, all within a small square so that lines cross and stop often.
struct Scene {
  std::vector<Block> blocks;
  std::vector<ChannelSeed> seeds;  // the moats' and the loose ones
  std::vector<Point> points;
};

Scene random_scene(std::uint32_t seed) {
  std::mt19937 rng(seed);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Scene s;
  RouterNGBuilder b;
  for (int i = in(1, 12); i > 0; --i) {
    const int x = in(0, 50), y = in(0, 50);
    b.add_block(x, y, x + in(0, 9), y + in(0, 9));
  }
  for (int i = in(0, 10); i > 0; --i) b.seeds.push_back({in(-5, 60), in(-5, 60), Cost{0}, in(0, 1) == 1});
  for (int i = in(0, 15); i > 0; --i) s.points.push_back(point(in(-5, 60), in(-5, 60)));
  s.blocks = b.blocks;
  s.seeds = b.seeds;
  return s;
}

ClosedRouter built(const Scene& s) {
  RouterNGBuilder b;
  b.blocks = s.blocks;
  b.seeds = s.seeds;
  b.points = s.points;
  return std::move(b).build_closed();
}

// What a caller sees of row (`row`) or column `line` within `seen`.
LineSight sight_of(const Scene& s, bool row, std::int64_t line, LineStop seen) {
  LineSight out;
  out.seen = seen;
  const auto within = [&](std::int64_t v) { return seen.lo <= v && v <= seen.hi; };
  for (const Block& b : s.blocks)
    if (const std::optional<LineStop> stop = stop_on(b, row, line); stop && stop->lo <= seen.hi && seen.lo <= stop->hi)
      out.stops.push_back(*stop);
  for (const ChannelSeed& c : s.seeds) {
    if (c.vertical == row) continue;
    const std::int64_t on = row ? c.y : c.x;
    const std::int64_t along = row ? c.x : c.y;
    if (on == line && within(along)) out.seeds.push_back(along);
  }
  for (const Point p : s.points) {
    const std::int64_t on = row ? p.y.value : p.x.value;
    const std::int64_t along = row ? p.x.value : p.y.value;
    if (on == line && within(along)) out.seeds.push_back(along);
  }
  return out;
}

// Seen whole, every cell is told as the lattice built whole has it; seen
// only a few cells around it, a cell told is told right.
TEST(LatticeCell, TellsTheNodesOfTheLatticeBuiltWhole) {
  constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
  int told_near = 0;
  int asked_near = 0;
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    const Scene s = random_scene(seed);
    const ClosedRouter router = built(s);
    ASSERT_FALSE(router.lattice().over_budget);
    for (std::int32_t y = -8; y <= 64; ++y) {
      for (std::int32_t x = -8; x <= 64; ++x) {
        const Point p = point(x, y);
        const Maybe truth = router.lattice().node_of(p) ? Maybe::Yes : Maybe::No;
        const Maybe whole = lattice_node(on_line(sight_of(s, true, y, {MIN, MAX}), x),
                                         on_line(sight_of(s, false, x, {MIN, MAX}), y));
        ASSERT_EQ(whole, truth) << fmt::format("scene {} at ({}, {})", seed, x, y);
        const std::int64_t reach = 1 + (x * 7 + y * 3 + static_cast<std::int32_t>(seed)) % 12;
        const Maybe near = lattice_node(on_line(sight_of(s, true, y, {x - reach, x + reach}), x),
                                        on_line(sight_of(s, false, x, {y - reach, y + reach}), y));
        ++asked_near;
        if (near == Maybe::Unknown) continue;
        ++told_near;
        ASSERT_EQ(near, truth) << fmt::format("scene {} at ({}, {}) seen {} cells either way", seed, x, y, reach);
      }
    }
  }
  // Many cells are told from a few cells around them.
  EXPECT_GT(told_near, asked_near / 10);
}

TEST(LatticeCell, LeavesUnknownWhatLiesOutOfSight) {
  // A free cell on a row with no stop and no seed seen: the gap may hold a
  // seed beyond what was seen.
  LineSight row;
  row.seen = {0, 20};
  EXPECT_EQ(on_line(row, 10).through, Maybe::Unknown);
  // A stop on each side within sight and no seed between them: no piece.
  row.stops = {{2, 4}, {15, 30}};
  EXPECT_EQ(on_line(row, 10).through, Maybe::No);
  EXPECT_EQ(on_line(row, 15).ends, Maybe::No);
  // A seed between them: a piece from 4 to 15, which ends at both stops.
  row.seeds = {7};
  EXPECT_EQ(on_line(row, 10).through, Maybe::Yes);
  EXPECT_EQ(on_line(row, 15).ends, Maybe::Yes);
  EXPECT_EQ(on_line(row, 4).ends, Maybe::Yes);
  // A cell at the edge of the stretch seen is not told.
  EXPECT_EQ(on_line(row, 20).through, Maybe::Unknown);
  EXPECT_EQ(lattice_node({Maybe::No, Maybe::Yes}, {Maybe::No, Maybe::Unknown}), Maybe::Unknown);
  EXPECT_EQ(lattice_node({Maybe::No, Maybe::No}, {Maybe::No, Maybe::Unknown}), Maybe::No);
  EXPECT_EQ(lattice_node({Maybe::Unknown, Maybe::No}, {Maybe::Yes, Maybe::No}), Maybe::Yes);
}

}  // namespace
}  // namespace quernel::router
