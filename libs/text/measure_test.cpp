/*
 * Checks that each canvas of a Measured is the next frame at scale 1, that a recording keeps
 * measuring through the shaper after its Measured moves, and that an unknown face index is an
 * error.
 */
#include "text/measure.h"

#include <gtest/gtest.h>

#include "paint/theme.h"

namespace quernel::text {
namespace {

using namespace std::chrono_literals;

TEST(Measured, EachCanvasIsTheNextFrame) {
  auto measured = Measured::create(0, paint::Theme::stock().palette);
  ASSERT_TRUE(measured);
  const auto first = measured->canvas(paint::View{{10, 20}});
  const auto second = measured->canvas(paint::View{});
  EXPECT_EQ(first.timing().time, 0ns);
  EXPECT_EQ(first.timing().interval, 16'666'667ns);
  EXPECT_EQ(second.timing().time, 16'666'667ns);
  // Two steps of 16'666'667 ns make 33'333'334 ns; the clock is already past the second canvas.
  EXPECT_EQ(measured->clock(), 33'333'334ns);

  EXPECT_EQ(first.scale(), 1.0f);
  EXPECT_EQ(first.pan(), (geom::Vec2{}));
  EXPECT_EQ(first.view().origin, (geom::Vec2{10, 20}));
  EXPECT_EQ(first.palette(), paint::Theme::stock().palette);
  EXPECT_TRUE(first.ops().empty());
}

TEST(Measured, RecordsThroughItsShaperEvenAfterAMove) {
  auto made = Measured::create(2, paint::Theme::stock().palette);
  auto canvas = made->canvas(paint::View{});
  const Measured moved = std::move(*made);
  const paint::FontSpec font{paint::MonospaceFamily{}, 10.0f};
  EXPECT_EQ(canvas.text_size("abcd", font).x, 20.0f);  // Iosevka: half an em per character
  EXPECT_EQ(canvas.laid_out("abcd", font, paint::WorldPx::UNBOUNDED).size.x, 20.0f);
  // One cache entry after both calls, read through the moved Measured, shows the canvas measured
  // with the shaper that Measured now holds.
  EXPECT_EQ(moved.shaper().cache().size(), 1u);
}

TEST(Measured, UnknownFaceIsAnError) {
  const auto measured = Measured::create(4, paint::Theme::stock().palette);
  ASSERT_FALSE(measured);
  EXPECT_EQ(measured.error().index, 4u);
}

}  // namespace
}  // namespace quernel::text
