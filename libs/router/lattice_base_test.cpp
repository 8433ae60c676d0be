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

void expect_same_base(const RouterNGBuilder& scene, const std::string& name) {
  LatticeBase given{RouterNGBuilder(scene)};
  RouterNGBuilder bare = without_moats(scene);
  ASSERT_EQ(bare.seeds.size() + (8 * MOAT_RINGS) * scene.blocks.size(), scene.seeds.size()) << name;
  LatticeBase moated{std::move(bare), scene.blocks.size()};
  EXPECT_EQ(moated.seed_count(), given.seed_count()) << name;
  EXPECT_EQ(moated.cost_total(), given.cost_total()) << name;
  EXPECT_EQ(moated.costs_whole(), given.costs_whole()) << name;
  for (const std::size_t ax : {LatticeBase::ROWS, LatticeBase::COLS}) {
    ASSERT_EQ(moated.lines(ax), given.lines(ax)) << name << " axis " << ax;
    for (std::size_t line = 0; line < given.lines(ax).size(); ++line)
      ASSERT_EQ(moated.pieces(ax, line), given.pieces(ax, line)) << name << " axis " << ax << " line " << line;
  }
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

}  // namespace
}  // namespace quernel::router
