/*
 * Checks the grid helpers against tables of inputs and expected results: pixel-to-cell rounding
 * and saturation, the ladder of rung heights 45 pixels apart from 60, and the pin slots a height
 * offers. Each row prints its input when it fails.
 */
#include "geom/grid.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quernel::geom::grid {
namespace {

TEST(MaxPinSlot, EachRungOffersItsOwnNumber) {
  struct Case {
    float h;
    std::int32_t slot;
  };
  // A height between rungs takes the lower slot, so 104.9 gives 0; NaN and negatives give 0, and
  // huge heights saturate.
  const Case cases[] = {{60, 0},   {105, 1},  {150, 2},  {195, 3}, {240, 4},
                        {285, 5},  {104.9f, 0}, {0, 0},  {-1e30f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {1e30f, std::numeric_limits<std::int32_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(max_pin_slot(c.h), c.slot) << c.h;
  EXPECT_EQ(GRID_SIZE, 15.0f);
}

TEST(CellSnap, DividesByFifteenAndRoundsHalvesAwayFromZero) {
  struct Case {
    float px;
    std::int32_t cells;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Cells are 15 pixels, so 22.5 gives 1.5 and rounds to 2, while 21 gives 1.4 and rounds to 1.
  const Case cases[] = {
      {7.5f, 1},   {-7.5f, -1}, {6.0f, 0},         {-3.25f, 0},
      {21.0f, 1},  {22.5f, 2},  {-22.5f, -2},      {nan, 0},
      {1e30f, std::numeric_limits<std::int32_t>::max()}, {-1e30f, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(cells_of(c.px), c.cells) << c.px;
  // Unsigned counts stop at 0; the float forms keep the value unsaturated.
  EXPECT_EQ(cells_of<std::uint32_t>(-22.5f), 0u);
  EXPECT_EQ(snap_to_cell(22.4f), 15.0f);
  EXPECT_EQ(snap_to_cell(-22.5f), -30.0f);
  EXPECT_TRUE(std::isnan(snap_to_cell(nan)));
  EXPECT_EQ(cells_to_px(-3), -45.0f);
}

TEST(HeightLadder, NearestRungNeverGoesBelowTheFirst) {
  struct Case {
    float h;
    float rung;
  };
  const Case cases[] = {{60, 0}, {82.4f, 0}, {82.5f, 1}, {105, 1}, {150, 2}, {0, 0}, {-1e30f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(nearest_rung(c.h), c.rung) << c.h;
  EXPECT_EQ(rung_cells(0), 4u);
  EXPECT_EQ(rung_cells(0xFFFFFFFFu), 12884901889u);  // no wrap at the top of 32 bits
  EXPECT_EQ(rung_height(0), 60.0f);
  EXPECT_EQ(rung_height(3), 195.0f);
  EXPECT_EQ(pin_row(100.0f, 0), 130.0f);
  // The expected rows sit 30 below the given top plus 45 per slot: 100 + 30 + 2 × 45 = 220.
  EXPECT_EQ(pin_row(100.0f, 2), 220.0f);
}

}  // namespace
}  // namespace quernel::geom::grid
