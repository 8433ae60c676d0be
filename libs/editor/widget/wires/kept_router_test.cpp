// The thread's kept router answers as a fresh build, whether it is rebuilt
// in place, built again after being dropped, or stood in for by a router of
// the solve's own while another solve holds it.

#include "editor/widget/wires/kept_router.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "router/builder.h"
#include "router/testing/same_answers.h"
#include "router/testing/scenes.h"

namespace quernel::editor::widget {
namespace {

// A row of blocks with extra points between them, shifted by `shift`.
router::RouterNGBuilder row(std::int32_t shift, int blocks) {
  router::RouterNGBuilder b;
  for (int i = 0; i < blocks; ++i) {
    const std::int32_t x = shift + 12 * i;
    b.add_block(x, 0, x + 5, 4 + i % 3);
    b.points.push_back(router::point(x + 8, 2 + i % 2));
  }
  return b;
}

TEST(KeptRouter, AnswersAsAFreshBuildHeldOrNot) {
  KeptRouter::drop_kept();
  for (const int blocks : {3, 7, 2}) {
    const router::Fingerprint want = router::RouterNGBuilder(row(blocks, blocks)).build_closed().fingerprint();
    router::RouterNGBuilder& inputs = KeptRouter::spare_inputs();
    inputs = row(blocks, blocks);
    KeptRouter kept(std::move(inputs));
    EXPECT_EQ(kept->fingerprint(), want) << blocks;
    // Held: a second solve builds its own.
    KeptRouter other(row(blocks, blocks));
    EXPECT_NE(&*other, &*kept);
    EXPECT_EQ(other->fingerprint(), want) << blocks;
    // The builder was left emptied for the next fill.
    EXPECT_TRUE(KeptRouter::spare_inputs().blocks.empty());
    EXPECT_TRUE(KeptRouter::spare_inputs().seeds.empty());
  }
  {
    KeptRouter held(row(0, 2));
    KeptRouter::drop_kept();  // held: left alone
    EXPECT_EQ(held->fingerprint(), router::RouterNGBuilder(row(0, 2)).build_closed().fingerprint());
  }
  KeptRouter::drop_kept();
  KeptRouter again(row(5, 4));
  EXPECT_EQ(again->fingerprint(), router::RouterNGBuilder(row(5, 4)).build_closed().fingerprint());
}

// Frame after frame, the thread's router, rebuilt in place over scenes of
// every size (now and then past its node budget, or with costs that fall),
// answers every call a solve makes as a fresh build does, whatever the
// frames before left on it: wire costs laid or waiting, landmarks measured,
// a lattice dropped.
TEST(KeptRouter, AnswersEveryCallAsAFreshBuildFrameAfterFrame) {
  KeptRouter::drop_kept();
  for (std::uint32_t frame = 0; frame < 40; ++frame) {
    const std::string name = fmt::format("frame {}", frame);
    router::RouterNGBuilder scene = router::testing::random_scene(frame, 2 + static_cast<int>(frame % 9) * 3, 30 + static_cast<int>(frame % 4) * 10);
    router::RouterNGBuilder unlimited = scene;
    unlimited.node_budget = SIZE_MAX;
    const std::vector<router::Point> nodes = std::move(unlimited).build_closed().lattice().node_set();
    ASSERT_FALSE(nodes.empty()) << name;
    if (frame % 5 == 3) scene.node_budget = nodes.size() / 2;
    const std::vector<router::testing::Query> queries =
        router::testing::random_queries(scene, nodes, frame, 60, frame % 4 == 1 ? 3 : 0);
    router::ClosedRouter fresh = router::RouterNGBuilder(scene).build_closed();
    router::RouterNGBuilder& inputs = KeptRouter::spare_inputs();
    inputs = scene;
    KeptRouter kept(std::move(inputs));
    router::ClosedRouter& rebuilt = *kept;
    EXPECT_EQ(router::testing::first_difference(fresh, rebuilt, queries), std::nullopt) << name;
    EXPECT_EQ(rebuilt.fingerprint(), fresh.fingerprint()) << name;
  }
}

}  // namespace
}  // namespace quernel::editor::widget
