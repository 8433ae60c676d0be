/*
 * Tests the debug text of points and rectangles, a rectangle's measures and translation, and
 * intersection, where touching edges count and NaN never intersects.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::geom {
namespace {

TEST(Pos2, DiagnosticTextHasOneDecimalByDefault) {
  // With no precision given, one decimal is printed, so 10 shows as 10.0.
  EXPECT_EQ(debug_text(pos2(10.0f, -7.5f)), "[10.0 -7.5]");
  EXPECT_EQ(debug_text(pos2(1.25f, 2.0f), 2), "[1.25 2.00]");
  EXPECT_EQ(debug_text(Rect{pos2(0, 1), pos2(2, 3)}), "[[0.0 1.0] - [2.0 3.0]]");
}

TEST(Rect, MeasuresAndTranslates) {
  const Rect r{pos2(10, 20), pos2(40, 80)};
  EXPECT_EQ(r.width(), 30.0f);
  EXPECT_EQ(r.height(), 60.0f);
  EXPECT_EQ(r.center(), pos2(25, 50));
  EXPECT_EQ(r.translate(vec2(5, -5)), (Rect{pos2(15, 15), pos2(45, 75)}));
  EXPECT_FLOAT_EQ(pos2(0, 0).distance(pos2(3, 4)), 5.0f);
}

TEST(Rect, TouchingRectanglesIntersectAndNaNNever) {
  const Rect a{pos2(0, 0), pos2(10, 10)};
  // Sharing only the edge x = 10 still counts; a half-pixel gap does not.
  EXPECT_TRUE(a.intersects(Rect{pos2(10, 0), pos2(20, 10)}));
  EXPECT_TRUE(a.intersects(Rect{pos2(0, 10), pos2(10, 20)}));
  EXPECT_FALSE(a.intersects(Rect{pos2(10.5f, 0), pos2(20, 10)}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN coordinate must never report an intersection.
  EXPECT_FALSE(a.intersects(Rect{pos2(nan, 0), pos2(5, 5)}));
}

}  // namespace
}  // namespace quernel::geom
