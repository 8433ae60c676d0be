/*
 * Tests that grid_rect_of rounds each corner separately and puts the corners in order.
 */
#include "doc/grid_bridge.h"

#include <limits>

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

using geom::pos2;
using geom::Rect;

TEST(GridRectBridge, RoundsEachCornerHalfAwayFromZero) {
  // With 15-pixel cells, 7.5 goes to 1, -7.5 to -1 and 22.4 to 1, giving width 0; 30 goes to 2,
  // giving height 3.
  EXPECT_EQ(grid_rect_of(Rect{pos2(7.5f, -7.5f), pos2(22.4f, 30.0f)}), (GridRect{{1, -1}, {0, 3}}));
  // Corners given the other way round span the same rectangle.
  EXPECT_EQ(grid_rect_of(Rect{pos2(30, 30), pos2(0, 0)}), (GridRect{{0, 0}, {2, 2}}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // NaN maps to 0 and the infinities to the 32-bit limits.
  EXPECT_EQ(grid_rect_of(Rect{pos2(nan, -inf), pos2(inf, nan)}),
            (GridRect{{0, std::numeric_limits<std::int32_t>::min()}, {2147483647u, 2147483648u}}));
}

}  // namespace
}  // namespace quernel::doc
