#include "geom/grid.h"

#include <limits>

#include <gtest/gtest.h>

namespace quernel::geom::grid {
namespace {

TEST(MaxPinSlot, EachRungOffersItsOwnNumber) {
  struct Case {
    float h;
    std::int32_t slot;
  };
  const Case cases[] = {{60, 0},   {105, 1},  {150, 2},  {195, 3}, {240, 4},
                        {285, 5},  {104.9f, 0}, {0, 0},  {-1e30f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {1e30f, std::numeric_limits<std::int32_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(max_pin_slot(c.h), c.slot) << c.h;
  EXPECT_EQ(GRID_SIZE, 15.0f);
}

TEST(GridRectBridge, RoundsEachCornerHalfAwayFromZero) {
  EXPECT_EQ(bridge::grid_rect(Rect{pos2(7.5f, -7.5f), pos2(22.4f, 30.0f)}), (doc::GridRect{{1, -1}, {0, 3}}));
  // Corners given the other way round span the same rectangle.
  EXPECT_EQ(bridge::grid_rect(Rect{pos2(30, 30), pos2(0, 0)}), (doc::GridRect{{0, 0}, {2, 2}}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(bridge::grid_rect(Rect{pos2(nan, -inf), pos2(inf, nan)}),
            (doc::GridRect{{0, std::numeric_limits<std::int32_t>::min()}, {2147483647u, 2147483648u}}));
}

}  // namespace
}  // namespace quernel::geom::grid
