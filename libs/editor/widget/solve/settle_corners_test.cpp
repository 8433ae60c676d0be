/*
 * Checks that settling reaches a fixed point on the scale fixture's grid, that a document without
 * wires is settled at once and unchanged, and that one pass gathers the updates of wires in
 * different scopes into a single commit.
 */
#include "editor/widget/solve/settle_corners.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::widget {
namespace {

using testing::cells;
using testing::DocBuilder;

TEST(SettleCorners, TheGridSettlesToAFixedPoint) {
  const doc::Document grid = *doc::fixtures::scale::build_scale(3);
  // Passes by hand, to report how many it takes.
  doc::Document d = grid;
  int passes = 0;
  // Each pass is folded into d until one answers none; the assert stops a document that keeps
  // moving at SETTLING_PASSES, the same limit settle_corners uses.
  while (const auto commit = settling_pass(d)) {
    ASSERT_LT(passes, SETTLING_PASSES) << "still moving after " << passes << " passes";
    EXPECT_EQ(commit->label, "Settled every wire's corners");
    d = *d.try_apply(*commit);
    ++passes;
  }
  std::fprintf(stderr, "the 3x3 grid settles in %d passes\n", passes);
  // The grid as built is not yet settled, so at least one pass must write.
  EXPECT_GE(passes, 1);

  const auto settled = settle_corners(grid);
  ASSERT_TRUE(settled);
  bool stores = false;
  // Settling must leave solved corners stored on some wire, not merely an empty result.
  for (const auto& [id, route] : settled->content().routes) stores = stores || !route->waypoints.empty();
  EXPECT_TRUE(stores) << "no wire of the grid stores a corner";
  const auto further = settling_pass(*settled);
  // The message dereferences further only when the expectation fails, that is when it holds a
  // commit.
  EXPECT_FALSE(further) << "the settled document still moves under the solve: "
                        << ::testing::PrintToString(testing::narrate(further->ops));

  // A settled document comes back as the same value.
  const auto again = settle_corners(*settled);
  ASSERT_TRUE(again);
  // Equal stamp and revision show that settle_corners stopped at its first pass and folded
  // nothing.
  EXPECT_EQ(again->stamp(), settled->stamp());
  EXPECT_EQ(again->rev(), settled->rev());
}

TEST(SettleCorners, ADocumentWithoutWiresIsSettledAtOnce) {
  const doc::Document d = DocBuilder().block(1, 0, cells(0, 0, 4, 4)).build();
  // No block owns a wire, so no ride runs, the pass is none, and settle_corners hands d back with
  // its stamp.
  EXPECT_FALSE(settling_pass(d));
  const auto settled = settle_corners(d);
  ASSERT_TRUE(settled);
  EXPECT_EQ(settled->stamp(), d.stamp());
}

// Blocks 1 and 2 are sibling scopes under the root; in each, an East pin joins a West pin on a
// block offset diagonally from it.
TEST(SettleCorners, APassWritesEveryScopeInOneCommit) {
  // A bent wire in each of two sibling blocks, neither storing its corner.
  const doc::Document d = DocBuilder()
                              .block(1, 0, cells(0, 0, 40, 40))
                              .block(2, 0, cells(60, 0, 40, 40))
                              .block(3, 1, cells(4, 4, 4, 4))
                              .block(4, 1, cells(20, 20, 4, 4))
                              .block(5, 2, cells(4, 4, 4, 4))
                              .block(6, 2, cells(20, 20, 4, 4))
                              .pin(10, 3, {doc::PinSide::East, 0})
                              .pin(11, 4, {doc::PinSide::West, 0})
                              .pin(12, 5, {doc::PinSide::East, 0})
                              .pin(13, 6, {doc::PinSide::West, 0})
                              .route(7, 1, 10, 11)
                              .route(8, 2, 12, 13)
                              .build();
  const auto commit = settling_pass(d);
  ASSERT_TRUE(commit);
  // r7 comes before r8 because scopes are ridden in ascending block order.
  EXPECT_EQ(testing::narrate(commit->ops), (std::vector<std::string>{"route r7 update", "route r8 update"}));
  const auto settled = settle_corners(d);
  ASSERT_TRUE(settled);
  // Once settled, a further pass writes nothing.
  EXPECT_FALSE(settling_pass(*settled));
}

}  // namespace
}  // namespace quernel::editor::widget
