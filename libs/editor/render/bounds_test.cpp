#include "editor/render/bounds.h"

#include <gtest/gtest.h>

#include "editor/testing/print.h"
#include "paint/font.h"

namespace quernel::editor::render {
namespace {

using geom::Rect;

TEST(RouteBounds, PointsLabelsAndMargin) {
  const auto straight = presentation::RouteGeometry::through(std::vector<doc::GridPoint>{{0, 0}, {10, 0}});
  doc::Route route;
  EXPECT_EQ(route_bounds({&route, {}}, straight), (Rect{{-30, -30}, {180, 30}}));

  const std::vector<RouteLabelAt> one{{doc::RouteLabelId{1}, {}}};
  route.name = "abc";
  EXPECT_EQ(route_bounds({&route, one}, straight), (Rect{{-43.5f, -42}, {193.5f, 42}}));
  // Unnamed: its placeholder labels widen the box only vertically.
  route.name = "";
  EXPECT_EQ(route_bounds({&route, one}, straight), (Rect{{-30, -42}, {180, 42}}));

  // Every point counts, the anchor alone for a wire without edges.
  const auto bend = presentation::RouteGeometry::through(std::vector<doc::GridPoint>{{0, 0}, {0, -4}, {-2, -4}});
  EXPECT_EQ(route_bounds({&route, {}}, bend), (Rect{{-60, -90}, {30, 30}}));
  presentation::RouteGeometry bare;
  bare.start = {1, 1};
  EXPECT_EQ(route_bounds({&route, {}}, bare), (Rect{{-15, -15}, {45, 45}}));
}

// A row for each line at the tallest face's row, whatever the line holds,
// and a pixel more; the width as for one line of every character.
TEST(SizeBound, RowsByLineFeedsAndWidthByCharacters) {
  const float row = paint::font::TALLEST_ROW_EM_ANY_FACE * 12.0f;
  EXPECT_FLOAT_EQ(height_bound("", 12.0f), row + 1.0f);
  EXPECT_FLOAT_EQ(height_bound("WWWWWWWW", 12.0f), row + 1.0f);
  EXPECT_FLOAT_EQ(height_bound("a\n\nb\n", 12.0f), 4.0f * row + 1.0f);
  EXPECT_EQ(size_bound("a\nb", 12.0f), (geom::Vec2{width_bound("a\nb", 12.0f), height_bound("a\nb", 12.0f)}));
}

}  // namespace
}  // namespace quernel::editor::render
