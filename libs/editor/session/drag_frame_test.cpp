#include "editor/session/drag_frame.h"

#include <vector>

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/scene.h"
#include "router/window_router.h"

namespace quernel::editor::session {
namespace {

// The rectangles outlined, in drawing order.
std::vector<geom::Rect> outlines(const testing::DrawFixture& fixture) {
  std::vector<geom::Rect> rects;
  for (const paint::RectOp& op : fixture.all<paint::RectOp>()) rects.push_back(op.rect);
  return rects;
}

TEST(DragFrame, DrawsTheDraggedBlockWhereThePointerHasItAndNotWhereItStood) {
  // Blocks b1 and b2, wired; b1 dragged two cells down.
  Scene scene = two_blocks_with_a_routed_waypoint();
  const shape::ShapeId b1 = shape::ShapeId::rect(doc::BlockId{1});
  const geom::Vec2 offset{0.0f, 30.0f};
  widget::Drawing view = scene.drawing();
  const geom::Rect at_rest = view.shape(b1)->gui_rect();
  const geom::Rect moved = at_rest.translate(offset);
  const widget::Move moves[] = {{b1, offset}};
  (void)view.suppose_drag(moves);

  testing::DrawFixture frame;
  draw_drag_frame(view, moves, frame.ctx());
  const auto drawn = outlines(frame);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), at_rest), 0) << "the original is hidden";
  EXPECT_GE(std::count(drawn.begin(), drawn.end(), moved), 1);

  // Without moves, a frame is the scene at rest less the overlap hatch.
  testing::DrawFixture still;
  testing::DrawFixture scene_pass;
  const widget::Drawing rest = scene.drawing();
  draw_drag_frame(rest, {}, still.ctx());
  widget::draw_scene(rest, scene_pass.ctx());
  EXPECT_EQ(still.ops(), scene_pass.ops());
}

// Many blocks with no wire between them: a drag's frame lays nothing,
// keeps nothing for the frames after it, and fills the room its list was
// given without moving it: the same room the scene's list had, so that the
// frame takes up the memory the scene before it left.
TEST(DragFrame, AmongBlocksWithoutWiresBuildsNothingAndFillsItsRoom) {
  std::vector<doc::OpCodes> ops;
  const int side = 24;  // a scope big enough for a drag's frames to keep a base, had it wires
  ASSERT_GE(side * side, static_cast<int>(router::WINDOWS_FROM_BLOCKS));
  for (int k = 0; k < side * side; ++k) {
    const float x = static_cast<float>(k % side) * 150.0f;
    const float y = static_cast<float>(k / side) * 120.0f;
    ops.push_back(block_in(doc::BlockId{static_cast<std::uint32_t>(k + 1)}, std::nullopt, {{x, y}, {x + 90.0f, y + 60.0f}}));
  }
  auto made = Scene::make(std::move(ops));
  ASSERT_TRUE(made.has_value());
  Scene scene = std::move(*made);
  const shape::ShapeId dragged = shape::ShapeId::rect(doc::BlockId{static_cast<std::uint32_t>(side * side / 2)});
  const widget::Move moves[] = {{dragged, {15.0f, 15.0f}}};
  widget::Drawing view = scene.drawing();
  (void)view.suppose_drag(moves);
  EXPECT_TRUE(view.resolved_routes.empty());
  EXPECT_EQ(scene.presentation.routes.frame_base, nullptr);

  testing::DrawFixture frame;
  draw_drag_frame(view, moves, frame.ctx());
  EXPECT_EQ(frame.ops().capacity(), widget::OPS_PER_SHAPE * static_cast<std::size_t>(side * side) +
                                        widget::ROOM_IN_MOTION * widget::OPS_PER_SHAPE_IN_MOTION)
      << "the list was moved as it grew";
  testing::DrawFixture at_rest;
  widget::draw_scene(scene.drawing(), at_rest.ctx());
  EXPECT_EQ(at_rest.ops().capacity(), frame.ops().capacity()) << "the frame's list is not the scene's size";
  const auto drawn = outlines(frame);
  EXPECT_GE(std::count(drawn.begin(), drawn.end(), view.shape(dragged)->gui_rect().translate(moves[0].second)), 1);
}

TEST(DragFrame, BoundsHoldTheDraggedShapesWhereTheSceneAtRestDoesNot) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  const shape::ShapeId b1 = shape::ShapeId::rect(doc::BlockId{1});
  const geom::Vec2 offset{-600.0f, 300.0f};
  widget::Drawing view = scene.drawing();
  const geom::Rect moved = view.shape(b1)->gui_rect().translate(offset);
  const widget::Move moves[] = {{b1, offset}};
  (void)view.suppose_drag(moves);

  testing::DrawFixture fixture;
  const std::optional<geom::Rect> frame = drag_frame_bounds(view, moves, fixture.ctx());
  ASSERT_TRUE(frame.has_value());
  EXPECT_LE(frame->min.x, moved.min.x);
  EXPECT_GE(frame->max.y, moved.max.y);
  const std::optional<geom::Rect> at_rest = view.content_bounds(fixture.ctx());
  ASSERT_TRUE(at_rest.has_value());
  EXPECT_GT(at_rest->min.x, moved.max.x) << "the scene at rest leaves the dragged block out";

  // With nothing dragged the frame is the scene, whose blocks do not overlap.
  const widget::Drawing rest = scene.drawing();
  EXPECT_EQ(drag_frame_bounds(rest, {}, fixture.ctx()), rest.content_bounds(fixture.ctx()));
}

}  // namespace
}  // namespace quernel::editor::session
