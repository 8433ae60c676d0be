/*
 * Checks the pixel conversion in both directions, its truncation and saturation, the inclusive
 * screen range and its fault text, and a rect's diagnostic text.
 */
#include "doc/fixed.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

TEST(FracVal, FromPixelsTruncatesAndSaturates) {
  struct Case {
    float px;
    std::int64_t raw;
  };
  const Case cases[] = {
      {1.5f, 25165824},
      {-1.5f, -25165824},
      {0.0f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {1e30f, std::numeric_limits<std::int64_t>::max()},
      {-1e30f, std::numeric_limits<std::int64_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int64_t>::max()},
      {1e-8f, 0},    // 0.167 raw units, truncated
      {-1e-7f, -1},  // -1.68 raw units, toward zero
  };
  for (const auto& c : cases) EXPECT_EQ(FracVal::from_pixels(c.px).raw, c.raw) << c.px;
}

TEST(FracVal, ToPixelsAndTheScreenRange) {
  // 25165824 / 2^24 is 1.5, and −8388608 is −2^23, which gives −0.5.
  EXPECT_EQ(FracVal{25165824}.to_pixels(), 1.5f);
  EXPECT_EQ(FracVal{-8388608}.to_pixels(), -0.5f);
  // 2^48, the screen range's bound.
  constexpr std::int64_t range = 281474976710656;
  EXPECT_EQ(checked(range), FracVal{range});
  EXPECT_EQ(checked(-range), FracVal{-range});
  EXPECT_EQ(display_text(checked(range + 1).error()),
            "fixed-point value 281474976710657 is outside the screen range (±281474976710656)");
  EXPECT_EQ(display_text(checked(-range - 1).error()),
            "fixed-point value -281474976710657 is outside the screen range (±281474976710656)");
  // The int64 minimum is out of range, and checked only compares it, without negating it.
  EXPECT_FALSE(checked(std::numeric_limits<std::int64_t>::min()).has_value());
}

TEST(ScreenRect, DiagnosticText) {
  const ScreenRect r{{FracVal{1}, FracVal{-2}}, {FracVal{3}, FracVal{4}}};
  EXPECT_EQ(debug_text(r),
            "ScreenRect { top_left: ScreenPoint { x: FracVal(1), y: FracVal(-2) }, "
            "size: ScreenSize { w: FracVal(3), h: FracVal(4) } }");
  // is_zero compares the whole rect with a default one, so a single nonzero field makes it false.
  EXPECT_TRUE(ScreenRect{}.is_zero());
  EXPECT_FALSE(r.is_zero());
}

}  // namespace
}  // namespace quernel::doc
