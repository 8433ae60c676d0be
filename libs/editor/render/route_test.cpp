/*
 * Draws one bent wire into a recording and checks the single polyline with its hop and cut corner,
 * the underlay pass, where labels sit beside each edge, what the filter drops, the handles, and
 * that measured bounds hold a turned label.
 */
#include "editor/render/route.h"

#include <vector>

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/print.h"

namespace quernel::editor {
namespace {

using geom::Pos2;
using geom::Rect;
using presentation::RouteGeometry;
using render::LabelFilter;
using render::RouteLabelAt;
using render::RouteLook;

// Label distances are given in pixels along the wire and turned into the document's fixed-point
// fraction.
doc::FracVal at_px(float px) { return doc::FracVal::from_pixels(px); }

struct RouteDrawing : ::testing::Test {
  testing::DrawFixture f;
  doc::Route route;
  // Right along y 0 for 150 px, then down 90 px.
  RouteGeometry bend = RouteGeometry::through(std::vector<doc::GridPoint>{{0, 0}, {10, 0}, {10, 6}});
  // Label 1 sits 60 px along the horizontal edge; label 2 at 195 px is 150 + 45, so it sits 45 px
  // down the vertical edge, at y 45.
  std::vector<RouteLabelAt> labels{{doc::RouteLabelId{1}, at_px(60)}, {doc::RouteLabelId{2}, at_px(195)}};

  void draw(RouteLook look, LabelFilter filter) {
    render::render_route(f.ctx(), render::RouteRef{&route, labels}, bend, look, filter);
  }
};

TEST_F(RouteDrawing, OneLineWithCutCornersAndHops) {
  // A crossing at cell 4 of the horizontal edge lies at x 60, so the hop rises 3 px over x 55.5 to
  // 64.5; the corner at (150, 0) is cut 3.75 px on each side.
  bend.crossings.push_back({{4, 0}, presentation::Orientation::Horizontal});
  route.role = doc::Role::Accent5;
  draw(RouteLook::Plain, LabelFilter::show_none());
  const auto paths = f.all<paint::PathOp>();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].points, (std::vector<Pos2>{{0, 0},
                                                {55.5f, 0},
                                                {58.5f, -3},
                                                {61.5f, -3},
                                                {64.5f, 0},
                                                {146.25f, 0},
                                                {150, 3.75f},
                                                {150, 90}}));
  // Accent5 maps through the block accents (Accent0..8 to 8..16) to role 13.
  EXPECT_EQ(paths[0].color, f.theme.resolve(paint::ColorRole{13}));

  f.clear();
  draw(RouteLook::Underlaid, LabelFilter::show_none());
  const auto both = f.all<paint::PathOp>();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].points, both[1].points);
  // The underlay is recorded first and is the wider stroke: 5 px against the wire's 1.5 px.
  EXPECT_GT(both[0].width, both[1].width);
}

TEST_F(RouteDrawing, LabelsAboveHorizontalAndBesideVerticalEdges) {
  draw(RouteLook::Plain, LabelFilter::show_all());
  // Unnamed: the placeholder at every label.
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"Add route label", "Add route label"}));
  const auto above = f.all<paint::WrappedTextOp>().at(0);
  EXPECT_EQ(above.anchor, paint::BOTTOM_CENTER);
  EXPECT_FLOAT_EQ((above.rect.min.x + above.rect.max.x) / 2, 60);
  EXPECT_FLOAT_EQ(above.rect.max.y, -2.625f);
  const auto turned = f.all<paint::TurnedTextOp>().at(0);
  // Turned a quarter, it covers x from 152.625 to 152.625 + h and is centred
  // on y 45.
  EXPECT_FLOAT_EQ(turned.corner.x - turned.size.y, 152.625f);
  EXPECT_FLOAT_EQ(turned.corner.y + turned.size.x / 2, 45.0f);

  f.clear();
  route.name = "bus";
  // Hiding label 2 leaves only label 1, which now reads the wire's name instead of the
  // placeholder.
  draw(RouteLook::Plain, LabelFilter::show_all_but(doc::RouteLabelId{2}));
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"bus"}));
}

TEST_F(RouteDrawing, HandlesOnWaypointsAndEveryLabel) {
  route.waypoints = {{{10, 0}, true}, {{10, 6}, false}};
  draw(RouteLook::UnderlaidWithHandles, LabelFilter::show_all_but(doc::RouteLabelId{1}));
  const auto discs = f.all<paint::DiscOp>();
  ASSERT_EQ(discs.size(), 2u);
  // The locked waypoint at cell (10, 0) lands on the corner at (150, 0) with the larger radius;
  // the unlocked one takes 2.7 px.
  EXPECT_EQ(discs[0].center, (Pos2{150, 0}));
  EXPECT_EQ(discs[0].radius, 4.5f);
  EXPECT_EQ(discs[1].radius, 2.7f);
  EXPECT_EQ(discs[1].stroke, f.theme.resolve(paint::role::WAYPOINT_HANDLE));
  // Label 1 is filtered out, but its diamond is still drawn.
  const auto diamonds = f.all<paint::PolygonOp>();
  ASSERT_EQ(diamonds.size(), 2u);
  // Label 1's diamond reaches 4.5 px each way from its place at (60, 0).
  EXPECT_EQ(diamonds[0].points, (std::vector<Pos2>{{60, -4.5f}, {64.5f, 0}, {60, 4.5f}, {55.5f, 0}}));
  // Only label 2's text is drawn, so the filter governs text and not handles.
  EXPECT_EQ(f.texts().size(), 1u);
}

TEST_F(RouteDrawing, MeasuredBoundsHoldWhatIsDrawn) {
  route.name = "a fairly long wire name";
  labels = {{doc::RouteLabelId{2}, at_px(195)}};
  // The same wire goes first through the measuring context, then into the recording, where the
  // turned text's place is read back.
  render::render_route(f.measure(), render::RouteRef{&route, labels}, bend, RouteLook::Plain,
                       LabelFilter::show_all());
  render::render_route(f.ctx(), render::RouteRef{&route, labels}, bend, RouteLook::Plain, LabelFilter::show_all());
  const auto turned = f.all<paint::TurnedTextOp>().at(0);
  // A turned text's corner is its box's top right, so it covers size.y to the left of it and
  // size.x below it.
  const Rect covered{{turned.corner.x - turned.size.y, turned.corner.y},
                     {turned.corner.x, turned.corner.y + turned.size.x}};
  const Rect bounds = *f.extent.bounds().rect();
  EXPECT_LE(bounds.min.x, covered.min.x);
  EXPECT_LE(bounds.min.y, covered.min.y);
  EXPECT_GE(bounds.max.x, covered.max.x);
  EXPECT_GE(bounds.max.y, covered.max.y);
  // The footprint comes from the turned text itself, not from marks beside it.
  EXPECT_TRUE(f.all<paint::PointOp>().empty());
}

}  // namespace
}  // namespace quernel::editor
