#include "editor/widget/wires/wire_detour.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "router/testing/printing.h"

namespace quernel::editor::widget {
namespace {

using router::point;
using router::Point;

// A wire leaves the anchor (13,7), one cell right of block A (4,0)-(12,8),
// first right into the block beside it, then down past it and left.
const std::vector<Point> CHAIN{point(13, 7), point(15, 7), point(15, 15), point(1, 15)};

// A block whose side stands on the anchor is one the wire is kept out of;
// only one that covers the anchor inside is excused, since its pin cannot
// be left but through it.
TEST(WireDetour, OnlyABlockCoveringAnAnchorInsideIsExcused) {
  const struct {
    const char* name;
    router::Block beside;
    std::size_t through;
  } cases[] = {
      {"its west side on the anchor's column", {13, 0, 21, 8}, 2},
      {"its top on the anchor's row", {10, 7, 18, 12}, 1},
      {"the anchor at its corner", {13, 7, 21, 12}, 1},
      {"the anchor inside it", {12, 0, 20, 8}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Obstacles obstacles({{4, 0, 12, 8}, c.beside});
    EXPECT_EQ(legs_inside(CHAIN, obstacles), c.through);
  }
}

// The way round leaves down the side that stands on the anchor, along its
// edge, and out below it: no leg runs through a block.
TEST(WireDetour, AWireLeavesAlongTheSideThatStandsOnItsAnchor) {
  const Obstacles obstacles({{4, 0, 12, 8}, {13, 0, 21, 8}});
  const std::vector<Point> around = around_obstacles(CHAIN, obstacles);
  EXPECT_EQ(legs_inside(around, obstacles), 0u) << ::testing::PrintToString(around);
  EXPECT_EQ(around, (std::vector<Point>{point(13, 7), point(13, 15), point(1, 15)}));
}

}  // namespace
}  // namespace quernel::editor::widget
