/*
 * Checks moved_cells against rounding at half a cell, NaN and saturation at both int32 ends, then
 * checks that moved_set_and_delta keeps a repeated block once, keeps ports, ignores text, icon,
 * area and image shapes, and still counts the delta when no item moves a pin.
 */
#include "editor/widget/drawing_movement.h"

#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "editor/shape/shape_id.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;

TEST(MovedSet, CellsOfAPixelDelta) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float px;
    std::int32_t cells;
  } cases[] = {{7.4f, 0},  {-7.5f, -1}, {7.5f, 1}, {22.5f, 2}, {60.0f, 4}, {nan, 0},
               {1e30f, 2147483647}, {-1e30f, -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(moved_cells(c.px), c.cells) << c.px;

  // Block 2 is listed twice, yet it lands in the set once.
  const std::vector<ShapeId> items{ShapeId::text({1}), ShapeId::rect({2}), ShapeId::port({3}), ShapeId::rect({2}),
                                   ShapeId::icon({4}), ShapeId::area({5}), ShapeId::image({6})};
  const MovedSet moved = moved_set_and_delta(items, 7.4f, -7.5f);
  EXPECT_EQ(moved.blocks, (std::unordered_set<doc::BlockId>{doc::BlockId{2}}));
  EXPECT_EQ(moved.ports, (std::unordered_set<doc::PinId>{doc::PinId{3}}));
  EXPECT_EQ(moved.delta, (doc::GridVec{0, -1}));
  const std::vector<ShapeId> loose{ShapeId::text({1}), ShapeId::icon({4}), ShapeId::area({5}), ShapeId::image({6})};
  // 22.5 px is 2 cells and 60 px is 4.
  const MovedSet none = moved_set_and_delta(loose, 22.5f, 60.0f);
  EXPECT_TRUE(none.blocks.empty());
  EXPECT_TRUE(none.ports.empty());
  EXPECT_EQ(none.delta, (doc::GridVec{2, 4}));
}

}  // namespace
}  // namespace quernel::editor::widget
