// A drag by whole cells previews exactly what its commit then draws: the
// last preview frame's wires equal, point for point, those of the
// "move_shapes" gesture sealed with its wire-riding step, folded and laid.
//
// Where a stored corner the drag keeps ends up in the middle of a straight
// run, the preview shows the run broken at that corner (the legs on either
// side of a corner are never merged) while the commit stores only the
// corners where the wire turns; the pictures agree but the points do not,
// so those drags are not among these.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/drawing.h"
#include "editor/widget/settle_corners.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

TEST(PreviewCommit, AWholeCellDragsLastPreviewIsItsCommit) {
  const doc::RouteId wire{5};
  const ShapeId b1 = ShapeId::rect(doc::BlockId{1});
  const ShapeId b2 = ShapeId::rect(doc::BlockId{2});
  // Blocks 1 and 2 joined by wire 5, which stores one corner; the same
  // settled (its corners where it turns) and with no corner at all.
  const Scene cornered = two_blocks_with_a_routed_waypoint();
  Scene settled = cornered;
  auto fixed_point = widget::settle_corners(cornered.document);
  ASSERT_TRUE(fixed_point);
  settled.document = std::move(*fixed_point);
  ASSERT_FALSE(settled.document.route(wire)->waypoints.empty());
  Scene plain = cornered;
  ASSERT_TRUE(plain.apply({doc::op::update(wire, doc::RouteUpdate::Waypoints{})}));

  struct Case {
    std::string name;
    const Scene* start;
    std::vector<ShapeId> shapes;
    geom::Vec2 by;
  };
  const Case cases[] = {
      {"both ends down, carrying its corners", &settled, {b1, b2}, {0.0f, 60.0f}},
      {"both ends down", &plain, {b1, b2}, {0.0f, 60.0f}},
      {"the start across and down, its corner dropped", &cornered, {b1}, {30.0f, 45.0f}},
      {"the start across and down", &plain, {b1}, {30.0f, 45.0f}},
      {"the end up and back", &plain, {b2}, {-15.0f, -30.0f}},
      {"the start far below", &plain, {b1}, {0.0f, 120.0f}},
  };
  for (const Case& c : cases) {
    Scene scene = *c.start;
    const std::vector<geom::Pos2> before = (scene.drawing(), scene.presentation.route(wire)->points());
    std::vector<geom::Pos2> previewed;
    {
      widget::Drawing view = scene.drawing();
      // The frames of the drag, each carrying the whole offset so far.
      for (int step = 1; step <= 3; ++step) {
        const float part = static_cast<float>(step) / 3.0f;
        std::vector<widget::Move> moves;
        for (const ShapeId s : c.shapes) moves.emplace_back(s, geom::Vec2{c.by.x * part, c.by.y * part});
        view.suppose_drag(moves);
      }
      previewed = view.presentation.route(wire)->points();
    }
    EXPECT_NE(previewed, before) << c.name << ": the preview moved the wire";

    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(c.shapes, c.by); })) << c.name;
    scene.drawing();
    EXPECT_EQ(scene.presentation.route(wire)->points(), previewed)
        << c.name << ": drag preview geometry must equal the committed geometry (no release snap)";
  }
}

}  // namespace
}  // namespace quernel::editor::session
