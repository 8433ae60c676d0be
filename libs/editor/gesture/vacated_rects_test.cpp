/*
 * Checks vacated_rects on a mix of op-codes against the rectangles the base blocks held, in cell
 * units scaled to world units.
 */
#include "editor/gesture/vacated_rects.h"

#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::gesture {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;

TEST(VacatedRects, OnePerBlockOpCodeWhereTheBlockStoodBefore) {
  const doc::Document base =
      DocBuilder().block(1, 0, cells(-2, 3, 4, 6)).block(2, 0, cells(10, 0, 8, 8)).pin(5, 1, {}).build();
  // cells(-2, 3, 4, 6) times 15 starts at (-30, 45), and 4 by 6 cells span 60 by 90, so it ends at
  // (30, 135).
  const geom::Rect b1{{-30.0f, 45.0f}, {30.0f, 135.0f}};
  // cells(10, 0, 8, 8) times 15 starts at (150, 0) and spans 120 each way, so it ends at (270,
  // 120).
  const geom::Rect b2{{150.0f, 0.0f}, {270.0f, 120.0f}};
  const std::vector<doc::OpCodes> ops{
      doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Rect{cells(40, 40, 4, 6)}),
      doc::op::update(doc::PinId{5}, doc::PinUpdate::FlipLR{true}),
      doc::op::create(doc::BlockId{3}, doc::Block{}),
      doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Locked{true}),
      doc::op::remove(doc::BlockId{2}),
  };
  // Not de-duplicated, never where the gesture put the block, nothing for
  // the created block or the pin.
  EXPECT_EQ(vacated_rects(ops, base), (std::vector<geom::Rect>{b1, b1, b2}));
  EXPECT_TRUE(vacated_rects({}, base).empty());
}

}  // namespace
}  // namespace quernel::editor::gesture
