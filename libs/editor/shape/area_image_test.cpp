/*
 * Checks what AreaShape and Artwork record on a draw fixture: an area's outline colour by accent,
 * its moved and resized rectangles, and its dragged title's clamped place and side. It also checks
 * when an image is drawn or skipped. The last test checks that a picture holds the asset's own
 * shared bytes.
 */
#include <gtest/gtest.h>

#include "doc/asset.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/shape/area.h"
#include "editor/shape/image.h"
#include "editor/testing/print.h"

namespace quernel::editor::shape {
namespace {

using geom::Rect;
using render::ResizeMode;

// Titled "Power" so each test can find the title among the recorded texts.
doc::Area area_at(doc::GridRect rect, doc::Role role = doc::Role::Accent0) {
  doc::Area a;
  a.rect = rect;
  a.role = role;
  a.title.name = "Power";
  return a;
}

doc::Asset svg(std::string_view text) { return doc::Asset::svg(doc::SharedBytes::copy_of(text)); }

struct AreaImage : ::testing::Test {
  testing::DrawFixture f;
};

TEST_F(AreaImage, AreaOutlineRoleByAccent) {
  const doc::Area plain = area_at({{0, 0}, {10, 10}});
  AreaShape{&plain}.render_ng(ShapeMode::Plain{}, f.ctx());
  EXPECT_EQ(f.all<paint::RectOp>().at(0).color, f.theme.resolve(paint::role::AREA_ACCENT0));
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"Power"}));
  f.clear();
  const doc::Area third = area_at({{0, 0}, {10, 10}}, doc::Role::Accent3);
  AreaShape{&third}.render_ng(ShapeMode::Plain{}, f.ctx());
  EXPECT_EQ(f.all<paint::RectOp>().at(0).color, f.theme.resolve(paint::ColorRole{11}));
}

TEST_F(AreaImage, AreaMovesUnsnappedAndResizesToWholeCellsWithoutLadder) {
  const doc::Area a = area_at({{0, 0}, {10, 10}});
  AreaShape{&a}.render_ng(ShapeMode::Moved{{7, 3}}, f.ctx());
  // Ten cells span 150 px, so the move by (7, 3) shows (7, 3) to (157, 153); no discs means no
  // selection frame.
  EXPECT_EQ(f.all<paint::RectOp>().at(0).rect, (Rect{{7, 3}, {157, 153}}));
  EXPECT_TRUE(f.all<paint::DiscOp>().empty());

  f.clear();
  AreaShape{&a}.render_ng(ShapeMode::Resized{{8, -68}, ResizeMode::RightBottom}, f.ctx());
  // The corner lands at (158, 82) and snaps to the nearest cells, (165, 75); the four discs are
  // the frame's handles.
  EXPECT_EQ(f.all<paint::RectOp>().at(0).rect, (Rect{{0, 0}, {165, 75}}));
  EXPECT_EQ(f.all<paint::DiscOp>().size(), 4u);
}

TEST_F(AreaImage, DraggedAreaTitleClampsAndChangesSide) {
  const doc::Area a = area_at({{0, 0}, {20, 12}});  // 300 x 180
  AreaShape{&a}.render_ng(ShapeMode::TitleDragged{{1000, 150}}, f.ctx());
  const auto title = f.all<paint::WrappedTextOp>().at(0);
  const float w = f.recording.text_size("Power", f.theme.fonts[0]).x;
  // The x drag of 1000 is clamped to half the free width, (300 - w) / 2, right of the centre at
  // 150.
  EXPECT_NEAR((title.rect.min.x + title.rect.max.x) / 2, 150 + (300 - w) / 2, 1e-3);
  EXPECT_EQ(title.anchor, paint::TOP_CENTER);  // Bottom
  // The middle guide runs across at half the 180 px height.
  EXPECT_EQ(f.all<paint::PathOp>().at(0).points, (std::vector<geom::Pos2>{{0, 90}, {300, 90}}));
}

TEST_F(AreaImage, ImagesDrawOnlyWhenTheirSizeCanBeTold) {
  const doc::Asset good = svg("<svg viewBox=\"0 0 4 2\"/>");
  const doc::Asset broken = svg("<!-- no picture element here -->");
  const Rect r{{10, 10}, {50, 30}};

  Artwork{r, &good}.render_ng(ShapeMode::Plain{}, f.ctx());
  const auto images = f.all<paint::ImageOp>();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].rect, r);  // filled, whatever the picture's own ratio
  EXPECT_EQ(images[0].picture.format, paint::PictureFormat::Svg);
  EXPECT_EQ(images[0].picture.data().size(), good.bytes.size());

  f.clear();
  Artwork{r, &broken}.render_ng(ShapeMode::Selected{false}, f.ctx());
  EXPECT_TRUE(f.all<paint::ImageOp>().empty());
  // Without a readable size the picture is skipped, yet the selected state still draws its four
  // handles.
  EXPECT_EQ(f.all<paint::DiscOp>().size(), 4u);

  f.clear();
  Artwork{r, nullptr}.render_ng(ShapeMode::Moved{{5, 5}}, f.ctx());
  // With no asset, a moved image draws nothing at all.
  EXPECT_TRUE(f.ops().empty());

  // Resized: not snapped; handles even without a picture.
  f.clear();
  // The right top corner at (50, 10) moves to (3, 11), past the left edge at 10.
  Artwork{r, nullptr}.render_ng(ShapeMode::Resized{{-47, 1}, ResizeMode::RightTop}, f.ctx());
  const auto handles = f.all<paint::DiscOp>();
  ASSERT_EQ(handles.size(), 4u);
  EXPECT_EQ(handles[3].center, (geom::Pos2{10, 11}));  // the dragged corner crossed over: normalised
}

TEST(Picture, SharesTheDocumentsBytesInsteadOfCopyingThem) {
  const doc::Asset asset = svg("<svg width='4' height='2'/>");
  const paint::Picture picture = picture_of(asset);
  EXPECT_EQ(picture.format, paint::PictureFormat::Svg);
  EXPECT_EQ(picture.bytes, asset.bytes.shared());
}

}  // namespace
}  // namespace quernel::editor::shape
