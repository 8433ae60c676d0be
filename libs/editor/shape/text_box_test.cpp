/*
 * Checks how a text box draws under each shape mode through a recording draw fixture: placement
 * and colours when plain, handles when selected, nothing when hidden, and the previews while moved
 * or resized. Each test builds a doc::Text, wraps it in a TextShape, renders into the fixture and
 * reads back the recorded paint ops by type and order.
 */
#include "editor/shape/text_box.h"

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/render/text_box.h"
#include "editor/testing/print.h"

namespace quernel::editor {
namespace {

using geom::Rect;
using render::BoxWidth;
using shape::ShapeMode;

// A box width of n cells, for measuring the text at the width the resize preview snaps to.
BoxWidth cells(std::uint32_t n) { return doc::NonZeroU32::make(n); }

// The fixture records every paint op; font() is the theme's first font, the one the box size is
// measured with.
struct TextBoxMeasure : ::testing::Test {
  testing::DrawFixture f;
  const paint::FontSpec& font() const { return f.theme.fonts[0]; }
};

TEST_F(TextBoxMeasure, DrawnTextSitsInsideItsBox) {
  doc::Text t;
  t.text = "Hello there";
  t.pos = {2, 3};
  t.role = doc::Role::Accent2;
  const shape::TextShape shape{&t, render::measure_box_size(font(), f.recording, t.text, t.width)};
  shape.render_ng(ShapeMode::Plain{}, f.ctx());
  const auto outline = f.all<paint::RectOp>().at(0);
  EXPECT_EQ(outline.color, f.theme.resolve(paint::ColorRole{10}));
  const auto text = f.all<paint::WrappedTextOp>().at(0);
  // The position (2, 3) times 15 is (30, 45), and the text starts 4 px further in on both axes.
  EXPECT_EQ(text.rect.min, (geom::Pos2{34, 49}));
  EXPECT_EQ(text.color, f.theme.resolve(paint::role::TEXT_BOX_TEXT));
  EXPECT_LE(text.rect.max.x, outline.rect.max.x);
  EXPECT_LE(text.rect.max.y, outline.rect.max.y);

  // Accent0 outlines in role 18.
  f.clear();
  t.role = doc::Role::Accent0;
  shape.render_ng(ShapeMode::Selected{false}, f.ctx());
  EXPECT_EQ(f.all<paint::RectOp>().at(0).color, f.theme.resolve(paint::role::TEXT_BOX_ACCENT0));
  // Selected mode adds four handle discs around the outline.
  EXPECT_EQ(f.all<paint::DiscOp>().size(), 4u);
}

TEST_F(TextBoxMeasure, HiddenDrawsNothingAndEmptyTextOnlyItsOutline) {
  doc::Text t;
  t.text = "not shown";
  shape::TextShape{&t, std::nullopt}.render_ng(ShapeMode::Hidden{}, f.measure());
  // Hidden draws into the measuring context and must leave its extent unset.
  EXPECT_FALSE(f.extent.bounds().set);

  t.text = "";
  shape::TextShape{&t, std::nullopt}.render_ng(ShapeMode::Plain{}, f.ctx());
  // With empty text the single recorded op is the outline.
  EXPECT_EQ(f.ops().size(), 1u);
}

TEST_F(TextBoxMeasure, MovedAndResizedPreviews) {
  doc::Text t;
  t.text = "resize me please";
  t.pos = {1, 1};
  const shape::TextShape shape{&t, std::nullopt};
  shape.render_ng(ShapeMode::Moved{{10, 5}}, f.ctx());
  const auto disc = f.all<paint::DiscOp>().at(0);
  // The moved offset is in pixels: the box at (15, 15) plus (10, 5) puts the first handle at (25,
  // 20).
  EXPECT_EQ(disc.center, (geom::Pos2{25, 20}));
  EXPECT_EQ(disc.radius, 4.5f);
  EXPECT_EQ(disc.stroke, 0u);

  // Dragging the right-bottom corner to 4 cells wide: the corner snaps to
  // (15, 15), the width to 4 cells, the height to what the text needs.
  f.clear();
  const Rect r = shape.rect();
  // The drag puts the right edge at 77 px, two past the cell line at 75; a width of 60 from x = 15
  // shows it rounds back to 75, four cells.
  shape.render_ng(ShapeMode::Resized{{15 + 60 - r.max.x + 2, 0}, render::ResizeMode::RightBottom}, f.ctx());
  const Rect outline = f.all<paint::RectOp>().at(0).rect;
  EXPECT_EQ(outline.min, (geom::Pos2{15, 15}));
  EXPECT_FLOAT_EQ(outline.width(), 60);
  const doc::GridSize measured = render::measure_box_size(font(), f.recording, t.text, cells(4));
  EXPECT_FLOAT_EQ(outline.height(), measured.h * 15.0f);
  EXPECT_EQ(f.all<paint::DiscOp>().at(3).center, outline.max);
}

}  // namespace
}  // namespace quernel::editor
