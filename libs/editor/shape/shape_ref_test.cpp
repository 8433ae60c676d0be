/*
 * Checks ShapeRef's geometric answers against fixed numbers for a block of 20 by 20 cells with an
 * east and a west pin, a port, a text box, an image and an area. It also checks that obstacle
 * rectangles come one per shape, with the first matching override applied. Each ShapeRef borrows
 * the fixture's document records, so a test edits a pin or a title and then calls block_ref()
 * again to see the change. A compile-time section asserts that the block, text, area and artwork
 * shapes meet BaseShape for both test renderers.
 */
#include "editor/shape/shape_ref.h"

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/shape/base_shape.h"
#include "editor/shape/obstacles.h"
#include "editor/testing/print.h"

namespace quernel::editor::shape {
namespace {

using geom::Pos2;
using geom::Rect;

struct ShapeQueries : ::testing::Test {
  testing::DrawFixture f;
  doc::Block block;
  doc::Pin east1;
  doc::Pin west0;
  ShapeQueries() {
    // The rectangle is in cells; gui_rect shows 15 px per cell, so 20 cells become 300 px.
    block.rect = {{0, 0}, {20, 20}};
    block.title.name = "b";
    east1.slot = {doc::PinSide::East, 1};
    east1.name = "out";
    west0.slot = {doc::PinSide::West, 0};
  }
  // BlockShape holds pointers to the fixture's pins and block. Pin 1 maps to east1 and pin 2 to
  // west0.
  ShapeRef block_ref() { return ShapeRef{BlockShape{{{doc::PinId{1}, &east1}, {doc::PinId{2}, &west0}}, &block, false}}; }
};

TEST_F(ShapeQueries, BlockRectangleTitleAndWireAnchor) {
  const ShapeRef ref = block_ref();
  EXPECT_EQ(ref.gui_rect(), (Rect{{0, 0}, {300, 300}}));
  EXPECT_EQ(ref.block()->block->title.name, "b");
  // A wire anchor is the stub's outer end: 300 + 15 = 315 on the east edge and 0 - 15 = -15 on the
  // west edge, on rows 75 and 30.
  EXPECT_EQ(ref.block()->anchor_point_with_rect(ref.gui_rect(), doc::PinId{1}), (Pos2{315, 75}));
  EXPECT_EQ(ref.block()->anchor_point_with_rect(ref.gui_rect(), doc::PinId{2}), (Pos2{-15, 30}));
  // Pin 3 belongs to no slot of this block, so it has no anchor.
  EXPECT_FALSE(ref.block()->anchor_point_with_rect(ref.gui_rect(), doc::PinId{3}));
  // A short block: pins ride up, but only as far as the empty rows above.
  east1.slot.offset = 5;
  west0.slot.offset = 2;
  // Here the rectangle passed in sets the height, so the same document pin is placed against 180
  // px rather than block.rect.
  EXPECT_EQ(block_ref().block()->anchor_point_with_rect(Rect{{0, 0}, {300, 180}}, doc::PinId{1}), (Pos2{315, 165}));

  block.title.side = doc::LabelSide::Bottom;
  block.title.offset = doc::FracVal::from_pixels(-400);  // unclamped here
  // The centre 150 minus 400 gives x = -250, and the Bottom side puts y on the bottom edge at 300.
  EXPECT_EQ(block_ref().title_anchor(), (Pos2{-250, 300}));
}

TEST_F(ShapeQueries, StubAndLabelBoxesOfBlockPins) {
  const ShapeRef ref = block_ref();
  // Each stub is 15 px long outside its edge and spans its row ± 5: 75 on the east, 30 on the
  // west.
  EXPECT_EQ(ref.pin_stub_rect(doc::PinId{1}), (Rect{{300, 70}, {315, 80}}));
  EXPECT_EQ(ref.pin_stub_rect(doc::PinId{2}), (Rect{{-15, 25}, {0, 35}}));
  EXPECT_FALSE(ref.pin_stub_rect(doc::PinId{9}));

  const Rect name = *ref.pin_text_rect(doc::PinId{1}, f.ctx());
  // The east pin's name lies inside the block and ends 7.5 px short of the edge at 300, centred on
  // the pin row.
  EXPECT_FLOAT_EQ(name.max.x, 292.5f);
  EXPECT_FLOAT_EQ((name.min.y + name.max.y) / 2, 75.0f);
  // The box matches what the pin draws.
  render::draw_pin(ref.gui_rect(), east1, 0, render::SideOverride::Own, std::nullopt, f.ctx());
  EXPECT_EQ(*f.box_of("out"), name);

  // With no type given, the box measures "Add type" in font 3, one row step of 15 px below the
  // name at 90.
  const Rect type = render::estimate_bbox_for_pin_type(ref.gui_rect(), true, 1, "", f.ctx());
  EXPECT_FLOAT_EQ(type.max.x, 292.5f);
  EXPECT_FLOAT_EQ((type.min.y + type.max.y) / 2, 90.0f);
  EXPECT_EQ(type.width(), f.recording.text_size("Add type", f.theme.fonts[3]).x);

  // An empty name, or one starting with a line feed, measures "Add name";
  // of several lines only the first is measured.
  const float add_name = f.recording.text_size("Add name", f.theme.fonts[2]).x;
  EXPECT_EQ(ref.pin_text_rect(doc::PinId{2}, f.ctx())->width(), add_name);
  west0.name = "\nsecond";
  EXPECT_EQ(block_ref().pin_text_rect(doc::PinId{2}, f.ctx())->width(), add_name);
  west0.name = "first\nsecond";
  EXPECT_EQ(block_ref().pin_text_rect(doc::PinId{2}, f.ctx())->width(),
            f.recording.text_size("first", f.theme.fonts[2]).x);
  // The west name starts 7.5 px inside the left edge, mirroring the east side's margin.
  EXPECT_EQ(block_ref().pin_text_rect(doc::PinId{2}, f.ctx())->min.x, 7.5f);

  const Rect tag = *ref.tag_text_rect_for(doc::PinId{2}, "TAG", f.ctx());
  const geom::Vec2 size = f.recording.text_size("TAG", f.theme.fonts[4]);
  // The west tag ends 3.75 px left of the block edge at 0.
  EXPECT_FLOAT_EQ(tag.max.x, -3.75f);
  EXPECT_FLOAT_EQ(tag.min.y, 30 - 9.45f - size.y / 2);
}

TEST_F(ShapeQueries, PortQueries) {
  doc::Pin p;
  p.rect = {{0, 0}, {5, 2}};
  p.name = "in";
  const ShapeRef port{PortShape{&p, doc::PinId{7}}};
  // A pin of 5 by 2 cells gives a port body of 75 by 30 px.
  EXPECT_EQ(port.gui_rect(), (Rect{{0, 0}, {75, 30}}));
  EXPECT_EQ(port.pin_stub_rect(doc::PinId{7}), (Rect{{75, 10}, {90, 20}}));
  EXPECT_FALSE(port.pin_stub_rect(doc::PinId{8}));
  const Rect name = *port.pin_text_rect(doc::PinId{7}, f.ctx());
  // Pointing right, the name centres at x 30, left of the body's middle. Flipped, it centres at
  // 45.
  EXPECT_FLOAT_EQ((name.min.x + name.max.x) / 2, 30.0f);
  EXPECT_FLOAT_EQ((name.min.y + name.max.y) / 2, 7.5f);
  // The tag starts one gap past the right side of the body: 75 + 3.75 = 78.75.
  EXPECT_FLOAT_EQ(port.tag_text_rect_for(doc::PinId{7}, "t", f.ctx())->min.x, 78.75f);
  EXPECT_FALSE(port.title_anchor());

  p.flip_lr = true;  // points left
  EXPECT_EQ(port.pin_stub_rect(doc::PinId{7}), (Rect{{-15, 10}, {0, 20}}));
  EXPECT_FLOAT_EQ((port.pin_text_rect(doc::PinId{7}, f.ctx())->min.x + port.pin_text_rect(doc::PinId{7}, f.ctx())->max.x) / 2,
                  45.0f);
}

TEST_F(ShapeQueries, OtherKindsAnswerNothingForPins) {
  doc::Text t;
  t.pos = {1, 2};
  const ShapeRef text{TextShape{&t, std::nullopt}};
  // The top-left is pos times 15, giving (15, 30). With no cached extent, the size comes from the
  // text and width alone.
  EXPECT_EQ(text.gui_rect(), (Rect{{15, 30}, {32, 57.5f}}));
  EXPECT_FALSE(text.title_anchor());
  EXPECT_FALSE(text.pin_stub_rect(doc::PinId{1}));
  EXPECT_FALSE(text.pin_text_rect(doc::PinId{1}, f.ctx()));
  EXPECT_FALSE(text.tag_text_rect_for(doc::PinId{1}, "x", f.ctx()));
  // Artwork returns its stored rectangle unchanged.
  const ShapeRef image{Artwork{Rect{{1, 2}, {3, 4}}, nullptr}};
  EXPECT_EQ(image.gui_rect(), (Rect{{1, 2}, {3, 4}}));
  EXPECT_FALSE(image.title_anchor());
  doc::Area a;
  a.rect = {{1, 1}, {2, 2}};
  a.title.side = doc::LabelSide::Center;
  EXPECT_EQ(ShapeRef{AreaShape{&a}}.title_anchor(), (Pos2{30, 30}));
}

TEST_F(ShapeQueries, ObstaclesOnePerShapeWithOverrides) {
  doc::Block other;
  other.rect = {{2, 3}, {4, 5}};
  doc::Pin port;
  port.rect = {{-10, 0}, {5, 2}};
  std::vector<std::pair<ShapeId, ShapeRef>> shapes{
      {ShapeId::rect(doc::BlockId{7}), ShapeRef{BlockShape{{}, &other, false}}},
      {ShapeId::port(doc::PinId{3}), ShapeRef{PortShape{&port, doc::PinId{3}}}},
      {ShapeId::rect(doc::BlockId{8}), ShapeRef{BlockShape{{}, &other, false}}},
  };
  // An override applies only when its id matches the shape's id in both kind and number.
  const std::vector<std::pair<ShapeId, Rect>> overrides{
      {ShapeId::icon(doc::BlockId{7}), Rect{{900, 900}, {990, 990}}},   // another variant: ignored
      {ShapeId::rect(doc::BlockId{8}), Rect{{22.5f, -22.5f}, {52.5f, 30}}},
      {ShapeId::rect(doc::BlockId{8}), Rect{{0, 0}, {15, 15}}},         // a later entry: ignored
  };
  // Obstacles follow the shapes' order. Block 7 keeps its own rectangle because its only entry is
  // an Icon id, and block 8 uses the first of its two entries.
  EXPECT_EQ(obstacle_rects_overridden(shapes, overrides),
            (std::vector<ObstacleBlock>{{2, 3, 6, 8}, {-10, 0, -5, 2}, {2, -2, 4, 2}}));
  // Without overrides, every shape still yields exactly one obstacle.
  EXPECT_EQ(obstacle_rects_overridden(shapes, {}).size(), 3u);
  // Corners are taken as they stand; a NaN becomes 0.
  const std::vector<std::pair<ShapeId, Rect>> odd{
      {ShapeId::rect(doc::BlockId{7}), Rect{{60, std::numeric_limits<float>::quiet_NaN()}, {0, 1e30f}}}};
  // 60 px converts to 4, a min above max stays as given, and 1e30 saturates at INT32_MAX.
  EXPECT_EQ(obstacle_rects_overridden({shapes[0]}, odd), (std::vector<ObstacleBlock>{{4, 0, 0, INT32_MAX}}));
}

}  // namespace
}  // namespace quernel::editor::shape

namespace quernel::editor::shape {
namespace {

// Every drawable shape draws on both renderers.
static_assert(BaseShape<BlockShape, testing::Rec> && BaseShape<BlockShape, testing::Ext>);
static_assert(BaseShape<TextShape, testing::Rec> && BaseShape<TextShape, testing::Ext>);
static_assert(BaseShape<AreaShape, testing::Rec> && BaseShape<AreaShape, testing::Ext>);
static_assert(BaseShape<Artwork, testing::Rec> && BaseShape<Artwork, testing::Ext>);

}  // namespace
}  // namespace quernel::editor::shape
