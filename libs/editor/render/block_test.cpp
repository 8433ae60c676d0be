/*
 * Checks the block drawing helpers against a recording renderer: each case draws into the fixture,
 * reads back the recorded operations and compares their boxes and anchors. Titles clamp their
 * offset into the block's width and hang by side. Type labels start at the left edge. The lock
 * hint needs room and is recoloured from its white stroke.
 */
#include "editor/render/block.h"

#include <gtest/gtest.h>

#include "editor/render/lock_hint.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/print.h"
#include "paint/picture_size.h"

namespace quernel::editor {
namespace {

using geom::Rect;

// A fresh recording fixture per test; each case clears it first so that at(0) reads the operation
// just drawn.
struct BlockDrawing : ::testing::Test {
  testing::DrawFixture f;
};

TEST_F(BlockDrawing, TitlesClampIntoTheWidthAndHangBySide) {
  const Rect r{{0, 0}, {300, 300}};
  const float title_w = f.recording.text_size("Wide title", f.theme.fonts[0]).x;
  struct Case {
    doc::LabelSide side;
    float offset;
    geom::Pos2 anchor;  // where the title's box is anchored
    paint::Anchor how;
  };
  // Half the free width: 1000 clamps to +reach and -1000 to -reach, while 20 lies inside and
  // leaves the centre at 150 + 20 = 170.
  const float reach = (300 - title_w) / 2;
  for (const Case c : {Case{doc::LabelSide::Top, 1000, {150 + reach, 0}, paint::BOTTOM_CENTER},
                       Case{doc::LabelSide::Center, -1000, {150 - reach, 150}, paint::CENTER},
                       Case{doc::LabelSide::Bottom, 20, {170, 300}, paint::TOP_CENTER}}) {
    f.clear();
    render::draw_block_title(r, {"Wide title", c.offset, c.side, false}, f.ctx());
    const auto op = f.all<paint::WrappedTextOp>().at(0);
    EXPECT_EQ(op.anchor, c.how);
    EXPECT_NEAR((op.rect.min.x + op.rect.max.x) / 2, c.anchor.x, 1e-3);
    if (c.side == doc::LabelSide::Top) {
      EXPECT_FLOAT_EQ(op.rect.max.y, 0);
    }
    if (c.side == doc::LabelSide::Bottom) {
      EXPECT_FLOAT_EQ(op.rect.min.y, 300);
    }
  }
  // Wider than the block: flush, centred, whatever the offset.
  f.clear();
  const Rect narrow{{0, 0}, {30, 60}};
  render::draw_block_title(narrow, {"Wide title", 50, doc::LabelSide::Top, false}, f.ctx());
  // The free width is 0 here, so the offset 50 clamps to 0 and the centre stays at 30 / 2 = 15.
  EXPECT_NEAR((f.all<paint::WrappedTextOp>().at(0).rect.min.x + f.all<paint::WrappedTextOp>().at(0).rect.max.x) / 2,
              15.0f, 1e-3);
  // Hidden: nothing.
  f.clear();
  render::draw_block_title(r, {"x", 0, doc::LabelSide::Top, true}, f.ctx());
  EXPECT_TRUE(f.ops().empty());
}

TEST_F(BlockDrawing, TypeLabelFromTheLeftEdge) {
  const Rect r{{0, 0}, {300, 300}};
  // By default: above the top-left corner.
  render::draw_block_type(r, {"Filter", 0, doc::LabelSide::Top, false}, f.ctx());
  Rect box = f.all<paint::WrappedTextOp>().at(0).rect;
  EXPECT_FLOAT_EQ(box.min.x, 0);
  EXPECT_FLOAT_EQ(box.max.y, 0);
  // Below the bottom edge, growing downwards; a negative offset clamps to the edge.
  f.clear();
  // The clamp range runs from 0 to the free width, so -50 becomes 0.
  render::draw_block_type(r, {"Filter", -50, doc::LabelSide::Bottom, false}, f.ctx());
  box = f.all<paint::WrappedTextOp>().at(0).rect;
  EXPECT_FLOAT_EQ(box.min.x, 0);
  EXPECT_FLOAT_EQ(box.min.y, 300);
  // Wider than the block: starts at the left edge.
  f.clear();
  // A 10-wide block leaves no free width, so the offset 5 clamps to 0 and x stays at 10.
  render::draw_block_type(Rect{{10, 0}, {20, 60}}, {"A very long type name", 5, doc::LabelSide::Center, false},
                          f.ctx());
  EXPECT_FLOAT_EQ(f.all<paint::WrappedTextOp>().at(0).rect.min.x, 10);
  // Empty or hidden: nothing.
  f.clear();
  render::draw_block_type(r, {"", 0, doc::LabelSide::Top, false}, f.ctx());
  render::draw_block_type(r, {"Filter", 0, doc::LabelSide::Top, true}, f.ctx());
  EXPECT_TRUE(f.ops().empty());
}

TEST_F(BlockDrawing, LockHintNeedsRoomAndIsRecoloured) {
  // At 21 wide nothing is recorded, despite the 300 height.
  render::draw_lock_hint(Rect{{0, 0}, {21, 300}}, f.ctx());
  EXPECT_TRUE(f.ops().empty());
  render::draw_lock_hint(Rect{{0, 0}, {21.75f, 21.75f}}, f.ctx());
  ASSERT_EQ(f.all<paint::ImageOp>().size(), 1u);

  EXPECT_EQ(render::PADLOCK_SVG.size(), 245u);
  EXPECT_NE(render::PADLOCK_SVG.find("stroke=\"#ffffff\""), std::string_view::npos);
  // The colour bytes are read low first: 0x12, 0x34 and 0x56 make #123456, and the top byte 0x80 =
  // 128 gives 128 / 255 ≈ 0.502 opacity.
  EXPECT_EQ(render::padlock_stroke(0x80563412u), "stroke=\"#123456\" stroke-opacity=\"0.502\"");

  const paint::Picture pic = f.all<paint::ImageOp>()[0].picture;
  const std::string svg(pic.data().begin(), pic.data().end());
  EXPECT_EQ(pic.format, paint::PictureFormat::Svg);
  // Role 7 is palette 10 (#ffc777) at full opacity.
  EXPECT_NE(svg.find("stroke=\"#ffc777\" stroke-opacity=\"1.000\""), std::string::npos);
  // Every white stroke was replaced in the drawn picture.
  EXPECT_EQ(svg.find("#ffffff"), std::string::npos);
  // The recoloured text still yields an intrinsic size.
  EXPECT_TRUE(paint::svg_intrinsic_size(svg).has_value());
}

}  // namespace
}  // namespace quernel::editor
