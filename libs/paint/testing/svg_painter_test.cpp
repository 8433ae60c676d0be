/*
 * Checks that to_svg turns a display list of one rect, one disc, one path and one text op into SVG
 * markup. The output must open with the default 400 by 300 area, give colours unpremultiplied with
 * a separate opacity, escape the text's markup characters and end with the closing tag.
 */
#include "paint/testing/svg_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quernel::paint::testing {
namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

TEST(SvgPainter, PaintsEachOpWithUnpremultipliedColours) {
  // Red sits in the low byte and alpha in the high byte, both 128. Unpremultiplied, red is 255, so
  // the stroke reads #ff0000 with opacity 128/255, about 0.502.
  const std::uint32_t half_red = 0x80000080;  // red 128 premultiplied at alpha 128
  const std::vector<DrawOp> ops{
      RectOp{{{1, 2}, {11, 22}}, 1.5f, half_red},
      DiscOp{{5, 5}, 3.0f, 0, 1.0f, 0xFF00FF00},
      PathOp{{{0, 0}, {10, 0}}, 2.0f, 0xFFFFFFFF},
      TextOp{{ProportionalFamily{}, 12.0f}, "a<b&c", {{0, 0}, {30, 14}}, 0xFF0000FF, TOP_LEFT},
  };
  SvgOptions options;
  // Turning boxes off leaves out the outlines and point marks, so only the ops' own elements are
  // matched.
  options.show_boxes = false;
  const std::string svg = to_svg(ops, options);
  EXPECT_TRUE(svg.starts_with(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300")"));
  // Width and height come from the rect's corners, (1,2) to (11,22), giving 10 by 20.
  EXPECT_TRUE(contains(svg, R"(<rect x="1" y="2" width="10" height="20" fill="none" stroke="#ff0000" stroke-opacity="0.502" stroke-width="1.5"/>)"));
  EXPECT_TRUE(contains(svg, R"(<circle cx="5" cy="5" r="3" fill="none" stroke="#00ff00" stroke-opacity="1.000")"));
  EXPECT_TRUE(contains(svg, R"(<polyline points="0,0 10,0")"));
  EXPECT_TRUE(contains(svg, ">a&lt;b&amp;c</text>"));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

}  // namespace
}  // namespace quernel::paint::testing
