// A resize by a corner lands where its frames show it: the last frame's
// snapped outline is the committed block, on whole cells and the height
// ladder, and its wires are, point for point, those the "resize_shape"
// gesture draws once sealed with its wire-riding step, folded and laid.
// A host that commits the dragged box itself gets another block.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/area.h"
#include "doc/grid_bridge.h"
#include "doc/non_zero.h"
#include "doc/op_codes.h"
#include "doc/text.h"
#include "editor/edit/resize.h"
#include "editor/render/resize_mode.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/session/resize_frame.h"
#include "editor/session/run_edit.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/shape/mode.h"
#include "editor/shape/resize.h"
#include "editor/shape/world_rect.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/settle_corners.h"
#include "geom/grid.h"

namespace quernel::editor::session {
namespace {

using doc::BlockId;
using doc::PinId;
using doc::PinSide;
using render::ResizeMode;
using shape::ShapeId;

using editor::testing::drawn_lines;
using editor::testing::Stroke;

// Three blocks at the root, wired and settled: b1 (6 x 13 cells, an icon)
// with pins at East 0, East 3 and West 1; b2 (6 x 10) with pins at West 1
// and West 2, which ride up when it shrinks; b3 (6 x 4) with a pin at
// West 0. Wires p11-p21, p12-p31 and p13-p22 (around b1).
Scene wired_blocks() {
  const geom::Rect no_body{{0.0f, 0.0f}, {0.0f, 0.0f}};
  const auto wire = [](doc::RouteId id, PinId from, PinId to) {
    doc::Route route;
    route.owner = doc::ROOT;
    route.from = from;
    route.to = to;
    route.role = doc::Role::Accent0;
    return doc::op::create(id, std::move(route));
  };
  auto scene = Scene::make({
      asset(),
      block_in(BlockId{1}, std::nullopt, {{0.0f, 0.0f}, {90.0f, 195.0f}}),
      block_in(BlockId{2}, std::nullopt, {{240.0f, 0.0f}, {330.0f, 150.0f}}),
      block_in(BlockId{3}, std::nullopt, {{240.0f, 240.0f}, {330.0f, 300.0f}}),
      icon(BlockId{1}, {{30.0f, 120.0f}, {60.0f, 150.0f}}),
      pin_at(PinId{11}, BlockId{1}, "a", 0, PinSide::East, no_body),
      pin_at(PinId{12}, BlockId{1}, "b", 3, PinSide::East, no_body),
      pin_at(PinId{13}, BlockId{1}, "c", 1, PinSide::West, no_body),
      pin_at(PinId{21}, BlockId{2}, "a", 1, PinSide::West, no_body),
      pin_at(PinId{22}, BlockId{2}, "b", 2, PinSide::West, no_body),
      pin_at(PinId{31}, BlockId{3}, "a", 0, PinSide::West, no_body),
      wire(doc::RouteId{41}, PinId{11}, PinId{21}),
      wire(doc::RouteId{42}, PinId{12}, PinId{31}),
      wire(doc::RouteId{43}, PinId{13}, PinId{22}),
  });
  QUERNEL_ASSERT(scene, "the sample folds: {}", scene.error());
  auto settled = widget::settle_corners(scene->document);
  QUERNEL_ASSERT(settled, "the sample settles: {}", settled.error());
  scene->document = std::move(*settled);
  return std::move(*scene);
}

geom::Rect block_rect(const Scene& scene, BlockId id) { return shape::world_rect(scene.document.block(id)->rect); }

// What a frame shows and its commit draws: the snapped outlines (stroked
// 2 px wide), the size readout and every wire of the scope.
struct Picture {
  std::vector<geom::Rect> snapped;
  std::vector<std::string> texts;
  std::vector<std::vector<Stroke>> wires;
};

std::vector<std::vector<Stroke>> wires_of(const widget::Drawing& d) {
  std::vector<std::vector<Stroke>> wires;
  for (const doc::RouteId id : d.scope_route_ids()) wires.push_back(drawn_lines(*d.presentation.route(id)));
  return wires;
}

// The last frame of a resize, drawn as a host draws it.
Picture last_frame(Scene& scene, const widget::CornerDrag& drag) {
  widget::Drawing view = scene.drawing();
  view.suppose_corner_drag(drag);
  testing::DrawFixture frame;
  draw_resize_frame(view, drag, frame.ctx());
  Picture picture;
  for (const paint::RectOp& op : frame.all<paint::RectOp>())
    if (op.width == 2.0f) picture.snapped.push_back(op.rect);
  picture.texts = frame.texts();
  picture.wires = wires_of(view);
  return picture;
}

struct Case {
  std::string name;
  widget::CornerDrag drag;
  // The block the preview shows, in cells (x, y, width, height).
  doc::GridRect lands;
  // Whether a commit of the dragged box itself lands elsewhere.
  bool dragged_box_differs;
};

const ShapeId b1 = ShapeId::rect(BlockId{1});
const ShapeId b2 = ShapeId::rect(BlockId{2});
const ShapeId b3 = ShapeId::rect(BlockId{3});

const Case CASES[] = {
    // 10 x 8 cells dragged, 10 x 7 shown (the ladder's nearest rung).
    {"b1 grown to 10 x 8 cells", {b1, ResizeMode::RightBottom, {60.0f, -75.0f}}, {{0, 0}, {10, 7}}, true},
    {"b1 grown off the cells", {b1, ResizeMode::RightBottom, {22.0f, 37.0f}}, {{0, 0}, {7, 16}}, true},
    {"b1 shrunk, its bottom pin below it", {b1, ResizeMode::RightBottom, {-8.0f, -100.0f}}, {{0, 0}, {5, 7}}, true},
    {"b1 widened to the left, on the ladder", {b1, ResizeMode::LeftBottom, {-31.0f, 4.0f}}, {{-2, 0}, {8, 13}}, false},
    {"b2 shrunk from below left, its pins riding up", {b2, ResizeMode::LeftBottom, {20.0f, -80.0f}}, {{17, 0}, {5, 4}}, true},
    {"b2 from the top left, the bottom holding", {b2, ResizeMode::LeftTop, {-37.0f, 62.0f}}, {{14, 3}, {8, 7}}, true},
    {"b3 from the top right, the bottom holding", {b3, ResizeMode::RightTop, {50.0f, -70.0f}}, {{16, 10}, {9, 10}}, true},
    {"b3's corner dragged past the opposite one", {b3, ResizeMode::RightBottom, {-150.0f, -100.0f}}, {{12, 13}, {4, 4}}, true},
};

TEST(ResizeCommit, TheLastFrameShowsTheCommittedBlockAndWires) {
  const Scene start = wired_blocks();
  for (const Case& c : CASES) {
    const BlockId id = *c.drag.shape.block();
    Scene scene = start;
    const Picture frame = last_frame(scene, c.drag);
    std::optional<geom::Vec2> icon_ride;
    {
      const widget::Drawing view = scene.drawing();
      ASSERT_EQ(view.resized_rect(c.drag), shape::world_rect(c.lands)) << c.name;
      icon_ride = icon_ride_in_resize(view, c.drag);
    }
    const geom::Rect icon_before = shape::world_rect(scene.document.block(BlockId{1})->icon.rect);

    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.resize_shape(c.drag); })) << c.name;
    const geom::Rect landed = block_rect(scene, id);
    EXPECT_EQ(scene.document.block(id)->rect, c.lands) << c.name;
    const std::uint32_t rungs_up = scene.document.block(id)->rect.size.h - geom::grid::LADDER_BASE_CELLS;
    EXPECT_EQ(rungs_up % geom::grid::LADDER_STEP_CELLS, 0u) << c.name << ": off the ladder";
    EXPECT_EQ(frame.snapped, std::vector<geom::Rect>{landed}) << c.name << ": the frame outlines another block";
    const std::string readout = fmt::format("{} \u00d7 {}", c.lands.size.w, c.lands.size.h);
    EXPECT_NE(std::find(frame.texts.begin(), frame.texts.end(), readout), frame.texts.end()) << c.name;
    if (id == BlockId{1}) {
      ASSERT_TRUE(icon_ride.has_value());
      EXPECT_EQ(shape::world_rect(scene.document.block(id)->icon.rect), icon_before.translate(*icon_ride))
          << c.name << ": the frame draws the icon elsewhere";
    }

    const widget::Drawing after = scene.drawing();
    const std::vector<doc::RouteId> ids = after.scope_route_ids();
    const auto committed = wires_of(after);
    ASSERT_EQ(committed.size(), frame.wires.size()) << c.name;
    for (std::size_t i = 0; i < committed.size(); ++i)
      EXPECT_EQ(committed[i], frame.wires[i])
          << c.name << ": " << doc::debug_text(ids[i]) << " is drawn elsewhere than its last frame";

    // The host that hands edit::resize the box it was dragged to.
    Scene naive = start;
    geom::Rect dragged;
    {
      const widget::Drawing view = naive.drawing();
      dragged = shape::dragged_corner_rect(view.shape(c.drag.shape)->gui_rect(), c.drag.corner, c.drag.offset);
    }
    ASSERT_TRUE(run_edit(naive, "resize", [&](doc::DocView view, doc::CommitBuilder& builder) {
      edit::resize(view, edit::ResizeTarget::block(id), dragged, builder);
    }));
    EXPECT_EQ(block_rect(naive, id) != landed, c.dragged_box_differs)
        << c.name << ": the dragged box committed lands at " << ::testing::PrintToString(naive.document.block(id)->rect);
  }
}

// Areas, images and text boxes land where their frames show them too: an
// area on whole cells, an image off the grid, a text box at the left edge,
// top and width in cells its frame lays it out at.
TEST(ResizeCommit, OtherShapesLandWhereTheirFramesShowThem) {
  doc::Area area;
  area.rect = {{2, 2}, {6, 4}};
  area.title = doc::Label{"a", doc::LabelSide::Top, {}, false};
  doc::Text text;
  text.text = "words";
  text.pos = {20, 2};
  text.width = doc::NonZeroU32::make(4);
  auto made = Scene::make({asset(), doc::op::create(doc::AreaId{1}, std::move(area)),
                           image(doc::ImageId{2}, std::nullopt, {{0.0f, 150.0f}, {40.0f, 190.0f}}),
                           doc::op::create(doc::TextId{3}, std::move(text))});
  ASSERT_TRUE(made.has_value());
  const ShapeId area_shape = ShapeId::area(doc::AreaId{1});
  const ShapeId image_shape = ShapeId::image(doc::ImageId{2});
  const ShapeId text_shape = ShapeId::text(doc::TextId{3});
  const widget::CornerDrag drags[] = {
      {area_shape, ResizeMode::RightBottom, {22.0f, -8.0f}},
      {area_shape, ResizeMode::LeftTop, {-37.0f, 52.0f}},
      {image_shape, ResizeMode::RightTop, {7.5f, -12.25f}},
      {image_shape, ResizeMode::LeftBottom, {-100.0f, 3.5f}},
      {text_shape, ResizeMode::RightBottom, {37.0f, 5.0f}},
      {text_shape, ResizeMode::LeftBottom, {-22.0f, 40.0f}},
  };
  for (const widget::CornerDrag& drag : drags) {
    const std::string name = fmt::format("{} by ({}, {})", shape::debug_text(drag.shape), drag.offset.x, drag.offset.y);
    Scene scene = *made;
    const std::optional<geom::Rect> lands = scene.drawing().resized_rect(drag);
    ASSERT_TRUE(lands.has_value()) << name;
    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.resize_shape(drag); })) << name;
    if (const auto id = drag.shape.area()) {
      EXPECT_EQ(shape::world_rect(scene.document.area(*id)->rect), *lands) << name;
    } else if (const auto image_id = drag.shape.image()) {
      EXPECT_EQ(shape::world_rect(scene.document.image(*image_id)->rect), *lands) << name;
    } else {
      const doc::Text* box = scene.document.text(*drag.shape.text());
      EXPECT_EQ(box->pos, (doc::GridPoint{geom::grid::cells_of(lands->min.x), geom::grid::cells_of(lands->min.y)}))
          << name;
      EXPECT_EQ(box->width, doc::NonZeroU32::make(geom::grid::cells_of<std::uint32_t>(lands->width()))) << name;
    }
  }
}

}  // namespace
}  // namespace quernel::editor::session
