// Draws a small scene through the renderer interface, once into a display
// list and once into bounds, and writes the display list as SVG beside the
// test program in the build folder (drawing_sample.svg) for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "paint/extent.h"
#include "paint/picture_size.h"
#include "paint/recording.h"
#include "paint/renderer.h"
#include "paint/testing/svg_painter.h"
#include "paint/theme.h"
#include "text/measure.h"

namespace quernel::text {
namespace {

using geom::Pos2;
using geom::Rect;
using namespace paint;

const std::string PADLOCK =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#ffc777" )"
    R"(stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="5" y="11" )"
    R"(width="14" height="10" rx="2"/><path d="M8 11V7a4 4 0 0 1 8 0v4"/></svg>)";

template <Renderer R>
void draw_scene(R& r, const Theme& theme, const Picture& padlock) {
  const float alpha = 1.0f;
  const Rect block{{60, 60}, {240, 165}};
  const Color accent = theme.color(role::block_accent(3), alpha);
  // A block: outline, inner outline, title above, type at the upper left inside.
  r.stroke_rect(block, Stroke{1.0f, accent});
  r.stroke_rect({{block.min.x + 3.75f, block.min.y + 3.75f}, {block.max.x - 3.75f, block.max.y - 3.75f}},
                Stroke{1.0f, accent});
  r.text_wrapped(BOTTOM_CENTER, "Controller", theme.fonts[FONT_TITLE], theme.color(ColorRole{5}, alpha),
                 {150, 60}, WorldPx::UNBOUNDED);
  r.text(LEFT_MIDDLE, "PID loop", theme.fonts[FONT_TYPE], theme.color(ColorRole{4}, alpha), {67.5f, 75});
  // A pin on the West edge with an arrowhead into the block, and its name.
  const Pos2 stub[] = {{59.5f, 90}, {45, 90}};
  r.path(stub, Stroke{1.0f, accent});
  const Pos2 head[] = {{59.5f, 90}, {53.5f, 86.7f}, {53.5f, 93.3f}};
  r.polygon(head, accent, Stroke{1.0f, accent});
  r.text(LEFT_MIDDLE, "setpoint", theme.fonts[FONT_PIN_NAME], theme.color(ColorRole{5}, alpha), {67.5f, 90});
  r.text(LEFT_MIDDLE, "f32", theme.fonts[FONT_PIN_TYPE], theme.color(ColorRole{4}, alpha), {67.5f, 105});
  // A port pentagon, filled.
  const Pos2 port[] = {{270, 118.5f}, {330, 118.5f}, {345, 135}, {330, 151.5f}, {270, 151.5f}};
  r.polygon(port, theme.color(role::SNAPPED_FILL, alpha), theme.stroke(1.0f, role::SNAPPED_OUTLINE, alpha));
  r.text(CENTER, "out", theme.fonts[FONT_TAG], theme.color(ColorRole{5}, alpha), {300, 135});
  // A wire with a cut corner and a hop, a label diamond and a turned label.
  const Pos2 wire[] = {{240, 90}, {276.25f, 90}, {280, 93.75f}, {280, 102}, {283, 105},
                       {283, 108}, {280, 111}, {280, 200}};
  r.path(wire, Stroke{1.5f, theme.color(ColorRole{12}, alpha)});
  const Pos2 diamond[] = {{280, 145.5f}, {284.5f, 150}, {280, 154.5f}, {275.5f, 150}};
  r.polygon(diamond, theme.color(ColorRole{12}, alpha), Stroke{0.5f, theme.color(ColorRole{40}, alpha)});
  const geom::Vec2 label = r.text_size("signal", theme.fonts[FONT_ROUTE_LABEL]);
  r.text_turned("signal", theme.fonts[FONT_ROUTE_LABEL], theme.color(ColorRole{12}, alpha),
                {280 + 2.625f + label.y, 180 - label.x / 2});
  // Selection handles, one active, and a moved text box's anchor mark.
  for (const Pos2 corner : {block.min, Pos2{block.max.x, block.min.y}, Pos2{block.min.x, block.max.y}}) {
    r.disc(corner, theme.stroke(0.5f, role::SELECTION_HANDLE, alpha), 6.75f, Color{});
  }
  r.disc(block.max, theme.stroke(1.0f, role::ACTIVE_HANDLE, alpha), 6.75f, theme.color(ColorRole{0}, alpha));
  r.point({30, 230});
  // A text box with a wrapped paragraph, and a picture.
  const Rect box{{30, 210}, {200, 285}};
  r.stroke_rect(box, theme.stroke(1.0f, role::TEXT_BOX_ACCENT0, alpha));
  r.text_wrapped(TOP_LEFT, "A text box whose words wrap inside its width, with a hyphen-ated word.",
                 theme.fonts[FONT_TITLE], theme.color(role::TEXT_BOX_TEXT, alpha), {34, 214},
                 box.width() - 8);
  r.image(padlock, {{218.25f, 69.75f}, {230.25f, 81.75f}});
}

TEST(DrawingSample, RecordsWhatItMeasuresAndPaintsAsSvg) {
  const Theme theme = Theme::stock();
  auto measured = Measured::create(0, theme.palette);
  ASSERT_TRUE(measured);
  auto canvas = measured->canvas(View{});
  const Picture padlock{PictureFormat::Svg, std::make_shared<const std::vector<std::uint8_t>>(
                                                PADLOCK.begin(), PADLOCK.end())};
  ASSERT_EQ(image_intrinsic_size(padlock), (geom::Vec2{24, 24}));

  draw_scene(canvas, theme, padlock);
  Extent extent(canvas);
  const std::size_t recorded = canvas.ops().size();
  draw_scene(extent, theme, padlock);
  EXPECT_EQ(canvas.ops().size(), recorded);

  // At scale 1 with no offsets the recorded boxes are the measured ones, so
  // the union of the recorded footprints is the extent's bounds.
  Bounds from_ops;
  for (const DrawOp& op : canvas.ops()) {
    if (const auto* t = std::get_if<TextOp>(&op)) from_ops.grow(t->rect);
    if (const auto* t = std::get_if<WrappedTextOp>(&op)) from_ops.grow(t->rect);
  }
  ASSERT_TRUE(extent.bounds().set);
  const Rect bounds = *extent.bounds().rect();
  EXPECT_LE(bounds.min.x, from_ops.min.x);
  EXPECT_GE(bounds.max.y, from_ops.max.y);
  EXPECT_EQ(bounds.min.x, 29.5f);   // the text box outline, half its stroke out
  EXPECT_EQ(bounds.max.x, 345.0f);  // the port's tip
  EXPECT_EQ(bounds.max.y, 285.5f);  // the text box outline

  // The wrapped paragraph stays within the box's wrap width.
  const auto& paragraph = std::get<WrappedTextOp>(canvas.ops()[recorded - 2]);
  EXPECT_LE(paragraph.rect.width(), 162.0f);
  EXPECT_GT(paragraph.rect.height(), 2.0f * measured->shaper().metrics().line_height(15.0f));

  canvas.stroke_rect(bounds, Stroke{0.5f, Color{8, 0.5f}});  // the bounds, to look at
  testing::SvgOptions options;
  options.area = {{0, 0}, {380, 300}};
  options.layout = [&](std::string_view text, const FontSpec& font, float wrap) {
    return measured->shaper().layout(text, font, wrap);
  };
  const std::string svg = testing::to_svg(canvas.ops(), options);
  EXPECT_TRUE(svg.starts_with("<svg "));
  EXPECT_NE(svg.find(">C</text>"), std::string::npos);
  EXPECT_NE(svg.find("rotate(90)"), std::string::npos);
  EXPECT_NE(svg.find("data:image/svg+xml;base64,"), std::string::npos);
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = error ? std::filesystem::current_path() : program.parent_path();
  std::ofstream(folder / "drawing_sample.svg") << svg;
}

}  // namespace
}  // namespace quernel::text
