// The thread's kept router answers as a fresh build, whether it is rebuilt
// in place, built again after being dropped, or stood in for by a router of
// the solve's own while another solve holds it.

#include "editor/widget/kept_router.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "router/builder.h"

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

}  // namespace
}  // namespace quernel::editor::widget
