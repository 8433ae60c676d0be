// A base that seeds its blocks' moat rings itself, line by line, against
// one given every seed: the same lines, the same pieces on each, the same
// counts and costs, and the same lists handed on for a whole build.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/lattice_base.h"
#include "router/testing/scenes.h"

namespace quernel::router {
namespace {

// The scene's blocks bare, with their seeds but the moat rings.
RouterNGBuilder without_moats(const RouterNGBuilder& scene) {
  RouterNGBuilder out;
  out.blocks = scene.blocks;
  out.points = scene.points;
  std::vector<ChannelSeed> moats;
  for (const Block& b : scene.blocks) {
    const auto ring = moat_seeds(b);
    moats.insert(moats.end(), ring.begin(), ring.end());
  }
  std::ranges::sort(moats);
  for (const ChannelSeed& s : scene.seeds) {
    const auto at = std::ranges::lower_bound(moats, s);
    if (at != moats.end() && *at == s) {
      moats.erase(at);
      continue;
    }
    out.seeds.push_back(s);
  }
  return out;
}

// Two bases alike line for line: the same counts and costs, the same lines
// and the same pieces grown on each.
void expect_same_lines(LatticeBase& got, LatticeBase& want, const std::string& name) {
  EXPECT_EQ(got.seed_count(), want.seed_count()) << name;
  EXPECT_EQ(got.cost_total(), want.cost_total()) << name;
  EXPECT_EQ(got.costs_whole(), want.costs_whole()) << name;
  for (const std::size_t ax : {LatticeBase::ROWS, LatticeBase::COLS}) {
    ASSERT_EQ(got.lines(ax), want.lines(ax)) << name << " axis " << ax;
    for (std::size_t line = 0; line < want.lines(ax).size(); ++line)
      ASSERT_EQ(got.pieces(ax, line), want.pieces(ax, line)) << name << " axis " << ax << " line " << line;
  }
}

void expect_same_base(const RouterNGBuilder& scene, const std::string& name) {
  LatticeBase given{RouterNGBuilder(scene)};
  RouterNGBuilder bare = without_moats(scene);
  ASSERT_EQ(bare.seeds.size() + (8 * MOAT_RINGS) * scene.blocks.size(), scene.seeds.size()) << name;
  LatticeBase moated{std::move(bare), scene.blocks.size()};
  expect_same_lines(moated, given, name);
  // Handed on whole, the same seeds in some order.
  RouterNGBuilder from_given;
  RouterNGBuilder from_moated;
  std::move(given).hand_on(from_given);
  std::move(moated).hand_on(from_moated);
  std::ranges::sort(from_given.seeds);
  std::ranges::sort(from_moated.seeds);
  EXPECT_EQ(from_moated.seeds, from_given.seeds) << name;
  EXPECT_EQ(from_moated.blocks, from_given.blocks) << name;
}

TEST(LatticeBase, MoatedBlocksSeedTheirRingsAsGivenSeedsWould) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) expect_same_base(testing::random_scene(seed, 40, 120), fmt::format("random {}", seed));
  expect_same_base(testing::grid_scene(6), "grid");
  // Blocks at the 32-bit limits, whose outer rings stop on the limit lines.
  RouterNGBuilder edge;
  edge.add_block(INT32_MIN, INT32_MIN, INT32_MIN + 3, INT32_MIN + 2);
  edge.add_block(INT32_MAX - 4, INT32_MAX - 1, INT32_MAX, INT32_MAX);
  edge.add_block(INT32_MIN + 1, 0, INT32_MIN + 8, 9);
  edge.points.push_back(point(INT32_MIN, 5));
  expect_same_base(edge, "limits");
}

// A base whose points are moved answers as one built over the new points:
// the same lines, pieces and given seeds, with its wire costs kept, whether
// its lines were read before the move (filed, and filed again) or not
// (filed first over the new points).
TEST(LatticeBase, MovedPointsAnswerAsABaseBuiltOverThem) {
  for (std::uint32_t k = 0; k < 8; ++k) {
    const std::uint32_t seed = 1 + k / 2;
    const bool read_first = k % 2 == 0;
    const std::string name = fmt::format("random {}, lines read first: {}", seed, read_first);
    const RouterNGBuilder before = without_moats(testing::random_scene(seed, 40, 120));
    const RouterNGBuilder after = without_moats(testing::random_scene(seed + 100, 40, 120));
    RouterNGBuilder over_before = before;
    LatticeBase moved{std::move(over_before), before.blocks.size()};
    moved.add_weight(point(1, 2), point(9, 2), WIRE_COST, 0);
    moved.file_weights();
    // Grown lines are grown again over the new points.
    if (read_first)
      for (const std::size_t ax : {LatticeBase::ROWS, LatticeBase::COLS})
        for (std::size_t line = 0; line < moved.lines(ax).size(); line += 3) (void)moved.pieces(ax, line);
    moved.move_points(after.points);
    RouterNGBuilder built_inputs = before;
    built_inputs.points = after.points;
    LatticeBase built{std::move(built_inputs), before.blocks.size()};
    EXPECT_EQ(moved.points(), built.points()) << name;
    expect_same_lines(moved, built, name);
    const auto same_seed = [](const auto& x, const auto& y) { return x.along == y.along && x.cost == y.cost; };
    for (const std::size_t ax : {LatticeBase::ROWS, LatticeBase::COLS})
      for (std::size_t line = 0; line < built.lines(ax).size(); ++line)
        ASSERT_TRUE(std::ranges::equal(moved.given_on(ax, line), built.given_on(ax, line), same_seed))
            << name << " axis " << ax << " line " << line;
    ASSERT_EQ(moved.weights().size(), std::size_t{1}) << name;
    int near = 0;
    moved.each_weight_near(LatticeBase::ROWS, 2, 2, 0, 10, [&](const LatticeBase::Weight&) { ++near; });
    EXPECT_EQ(near, 1) << name;
  }
}

}  // namespace
}  // namespace quernel::router
