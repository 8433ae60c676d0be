/*
 * Tests that a Recording turns world-pixel draw calls into device-pixel operations (world × scale
 * + pan + view offset) with palette colours resolved to packed values, and that an Extent wrapping
 * it measures the same calls in world pixels without recording anything. FixedPitch gives text
 * sizes that can be worked out by hand, so each expected rectangle below is plain arithmetic.
 * Every test builds its recording through the `recording` helper on the stock theme's palette.
 */
#include "paint/recording.h"

#include <gtest/gtest.h>

#include <cmath>

#include "paint/extent.h"
#include "paint/renderer.h"
#include "paint/theme.h"

namespace quernel::paint {
namespace {

using geom::Pos2;
using geom::Rect;
using geom::Vec2;

// Every character half the font size wide, every line 1.25 sizes high; a
// text with no characters on one line is 0 wide. Remembers what it was asked.
struct FixedPitch {
  // Mutable so that the const layout() can keep its last arguments; tests read them to see what
  // font size and wrap width reached the layout after the recording scaled them.
  mutable FontSpec last_font;
  mutable float last_wrap = 0.0f;

  Layout layout(std::string_view text, const FontSpec& font, float wrap) const {
    last_font = font;
    last_wrap = wrap;
    float longest = 0.0f;
    float line = 0.0f;
    float lines = 1.0f;
    for (const char c : text) {
      if (c == '\n') {
        lines += 1.0f;
        line = 0.0f;
      } else {
        line += font.size * 0.5f;
        longest = std::fmax(longest, line);
      }
    }
    // A layout with no rows: width of the longest line by line count × 1.25 × size. For "abcd" at
    // size 10 that is 4 × 5 = 20 by 1 × 12.5 = 12.5; an empty text is 0 by 12.5.
    return Layout{{}, {longest, lines * font.size * 1.25f}};
  }
};

// Compile-time checks that FixedPitch and both renderers satisfy their concepts, so draw_sample
// below can be instantiated on a Recording and on an Extent.
static_assert(TextLayout<FixedPitch>);
static_assert(Renderer<Recording<FixedPitch>>);
static_assert(Renderer<Extent<Recording<FixedPitch>>>);

const FontSpec FONT10{NamedFamily{std::make_shared<const std::string>("Canvas")}, 10.0f};

// Defaults of scale 1, no pan and a default view leave device coordinates equal to world ones
// unless a test passes them.
Recording<FixedPitch> recording(const FixedPitch& layout, float scale = 1.0f, Vec2 pan = {},
                                View view = {}) {
  return Recording<FixedPitch>(layout, Theme::stock().palette, view, scale, pan);
}

TEST(Recording, AnchorsTextByBothBytes) {
  // "abcd" in FONT10 measures 20 x 12.5.
  struct Case {
    Anchor anchor;
    Rect expected;
  };
  // Anchor (100, 50), box 20 × 12.5: centring moves x back 10 to 90, right moves it 20 to 80,
  // middle moves y up 6.25 to 43.75, bottom moves it up 12.5 to 37.5. The last two cases show the
  // horizontal part read from the low byte and the vertical from the next byte.
  const Case cases[] = {
      {TOP_LEFT, {{100, 50}, {120, 62.5}}},
      {TOP_CENTER, {{90, 50}, {110, 62.5}}},
      {LEFT_MIDDLE, {{100, 43.75}, {120, 56.25}}},
      {CENTER, {{90, 43.75}, {110, 56.25}}},
      {RIGHT_MIDDLE, {{80, 43.75}, {100, 56.25}}},
      {BOTTOM_LEFT, {{100, 37.5}, {120, 50}}},
      {BOTTOM_CENTER, {{90, 37.5}, {110, 50}}},
      {Anchor{7}, {{80, 50}, {100, 62.5}}},        // any other horizontal byte: right edge
      {Anchor{7 << 8}, {{100, 43.75}, {120, 56.25}}},  // any other vertical byte: middle
  };
  const FixedPitch layout;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor.value);
    auto rec = recording(layout);
    EXPECT_EQ(rec.text(c.anchor, "abcd", FONT10, Color{5, 1.0f}, {100, 50}), c.expected);
    // At scale 1 the extent must give the same placed box as the recording, and its bounds must be
    // exactly that box.
    Extent extent(rec);
    EXPECT_EQ(extent.text(c.anchor, "abcd", FONT10, Color{5, 1.0f}, {100, 50}), c.expected);
    EXPECT_EQ(extent.bounds().rect(), c.expected);
  }
}

TEST(Anchor, RowsOfATextLineUpOnTheAnchorsSide) {
  // A row 8 wide in a box 20 wide (its widest row's width).
  struct Case {
    Anchor anchor;
    float left;
  };
  // Offsets within the box: left 0, centre (20 − 8) / 2 = 6, right 20 − 8 = 12.
  const Case cases[] = {
      {TOP_LEFT, 0.0f},      {LEFT_MIDDLE, 0.0f},   {BOTTOM_LEFT, 0.0f},  {TOP_CENTER, 6.0f},
      {CENTER, 6.0f},        {BOTTOM_CENTER, 6.0f}, {RIGHT_MIDDLE, 12.0f}, {Anchor{7}, 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor.value);
    EXPECT_EQ(row_left(c.anchor, 20.0f, 8.0f), c.left);
    EXPECT_EQ(row_left(c.anchor, 20.0f, 20.0f), 0.0f) << "the widest row fills the box";
  }
}

TEST(Recording, LeftMiddleTextCentresOnItsPosition) {
  const FixedPitch layout;
  auto rec = recording(layout);
  // "Rev" is 15 × 12.5, so the box spans y 8.75..21.25 and its middle lands on 15.
  const Rect r = rec.text(LEFT_MIDDLE, "Rev", FONT10, Color{5, 1.0f}, {7.5f, 15.0f});
  EXPECT_EQ(r.min.x, 7.5f);
  EXPECT_EQ((r.min.y + r.max.y) / 2.0f, 15.0f);
}

TEST(Recording, RecordsTextAtDeviceScaleWithItsResolvedColour) {
  const FixedPitch layout;
  auto rec = recording(layout, 2.0f, {3, 4}, View{{100, 200}});
  const Rect r = rec.text(TOP_LEFT, "ab", FONT10, Color{10, 1.0f}, {1, 1});
  // Font 20: 2 chars are 20 wide, 25 high; the corner 1 x 2 + 3 + 100, 1 x 2 + 4 + 200.
  EXPECT_EQ(r, (Rect{{105, 206}, {125, 231}}));
  // Text is laid out at device size: font 10 × scale 2.
  EXPECT_EQ(layout.last_font.size, 20.0f);
  // Unwrapped text passes WorldPx::UNBOUNDED as its wrap width.
  EXPECT_EQ(layout.last_wrap, WorldPx::UNBOUNDED);
  ASSERT_EQ(rec.ops().size(), 1u);
  const auto& op = std::get<TextOp>(rec.ops()[0]);
  EXPECT_EQ(op.font.size, 20.0f);
  EXPECT_EQ(op.font.family, FONT10.family);
  EXPECT_EQ(op.text, "ab");
  EXPECT_EQ(op.rect, r);
  // The op stores the colour already resolved through the palette, not the (index, opacity) pair.
  EXPECT_EQ(op.color, Theme::stock().resolve(role::LOCK_HINT));  // palette 10, opacity 1
  EXPECT_EQ(op.anchor, TOP_LEFT);

  // Sizes come back in world pixels.
  EXPECT_EQ(rec.text_size("ab", FONT10), (Vec2{10, 12.5f}));
  EXPECT_EQ(rec.text_size_wrapped("ab", FONT10, 30.0f), (Vec2{10, 12.5f}));
  // The world wrap width 30 reached the layout multiplied by the scale 2.
  EXPECT_EQ(layout.last_wrap, 60.0f);
}

TEST(Recording, WrapWidthsScaleAndNeverGoNegative) {
  const FixedPitch layout;
  auto rec = recording(layout, 2.0f);
  struct Case {
    float wrap;
    float device;
  };
  // At scale 2: 30 becomes 60; a negative width and NaN both become 0; UNBOUNDED passes through
  // unscaled.
  const Case cases[] = {{30.0f, 60.0f}, {-5.0f, 0.0f}, {std::nanf(""), 0.0f},
                        {WorldPx::UNBOUNDED, WorldPx::UNBOUNDED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    rec.text_wrapped(TOP_LEFT, "x", FONT10, Color{5, 1.0f}, {0, 0}, c.wrap);
    EXPECT_EQ(layout.last_wrap, c.device);
    // Each iteration appends one op, so back() is the one just recorded.
    EXPECT_EQ(std::get<WrappedTextOp>(rec.ops().back()).wrap, c.device);
  }
}

TEST(Recording, NoColourRecordsZeroWhateverTheOpacity) {
  const FixedPitch layout;
  auto rec = recording(layout);
  // NO_PALETTE_INDEX resolves to 0 whatever the opacity, for text, a rect stroke, and a disc's
  // fill and stroke alike.
  rec.text(TOP_LEFT, "a", FONT10, Color{NO_PALETTE_INDEX, 1.0f}, {0, 0});
  rec.stroke_rect({{0, 0}, {1, 1}}, Stroke{1.0f, Color{NO_PALETTE_INDEX, 0.7f}});
  rec.disc({0, 0}, Stroke{0.0f, Color{NO_PALETTE_INDEX, 1.0f}}, 4.5f, Color{NO_PALETTE_INDEX, 1.0f});
  EXPECT_EQ(std::get<TextOp>(rec.ops()[0]).color, 0u);
  EXPECT_EQ(std::get<RectOp>(rec.ops()[1]).color, 0u);
  EXPECT_EQ(std::get<DiscOp>(rec.ops()[2]).fill, 0u);
  EXPECT_EQ(std::get<DiscOp>(rec.ops()[2]).stroke, 0u);
}

TEST(Recording, GeometryGoesToDevicePixels) {
  const FixedPitch layout;
  // Scale 2, pan (1, 1), view offset (10, 20): each point becomes world × 2 + (11, 21), and widths
  // and radii double.
  auto rec = recording(layout, 2.0f, {1, 1}, View{{10, 20}});
  const Color blue{13, 1.0f};
  const Pos2 points[] = {{0, 0}, {5, 0}, {5, 5}};
  // An empty byte buffer is enough here; the op only carries the picture along.
  const Picture picture{PictureFormat::Svg, std::make_shared<const std::vector<std::uint8_t>>()};
  rec.stroke_rect({{0, 0}, {10, 20}}, Stroke{2.0f, blue});
  rec.disc({1, 2}, Stroke{0.5f, blue}, 3.0f, Color{1, 1.0f});
  rec.path(points, Stroke{1.0f, blue});
  rec.polygon(points, Color{1, 1.0f}, Stroke{1.0f, blue});
  rec.point({2, 3});
  rec.image(picture, {{0, 0}, {4, 4}});
  rec.text_turned("abc", FONT10, blue, {0, 0});

  const std::uint32_t b = resolve(rec.palette(), blue);
  const std::uint32_t f = resolve(rec.palette(), Color{1, 1.0f});
  const std::vector<Pos2> device_points{{11, 21}, {21, 21}, {21, 31}};
  const std::vector<DrawOp> expected{
      RectOp{{{11, 21}, {31, 61}}, 4.0f, b},
      DiscOp{{13, 25}, 6.0f, f, 1.0f, b},
      PathOp{device_points, 2.0f, b},
      PolygonOp{device_points, f, 2.0f, b},
      PointOp{{15, 27}},
      ImageOp{picture, {{11, 21}, {19, 29}}},
      TurnedTextOp{with_size(FONT10, 20.0f), "abc", {11, 21}, {30, 25}, b},
  };
  EXPECT_EQ(rec.ops(), expected);
  // take_ops hands back every op and leaves the recording empty.
  EXPECT_EQ(rec.take_ops().size(), expected.size());
  EXPECT_TRUE(rec.ops().empty());
}

// One routine, written once, run on both renderers.
template <Renderer R>
void draw_sample(R& r) {
  const Color ink{5, 1.0f};
  r.stroke_rect({{0, 0}, {10, 20}}, Stroke{2.0f, ink});
  r.text(BOTTOM_CENTER, "title", FONT10, ink, {5, 0});
  const Pos2 points[] = {{-30, 5}, {-20, 40}};
  r.path(points, Stroke{1.0f, ink});
}

TEST(Extent, MeasuresWhatTheRecordingDraws) {
  const FixedPitch layout;
  auto rec = recording(layout);
  draw_sample(rec);
  Extent extent(rec);
  draw_sample(extent);
  EXPECT_EQ(rec.ops().size(), 3u);  // the extent recorded nothing into it
  // Rect (-1, -1)..(11, 21); title 25 x 12.5 above (5, 0); path (-30, 5)..(-20, 40).
  EXPECT_EQ(extent.bounds().rect(), (Rect{{-30, -12.5f}, {17.5f, 40}}));
}

TEST(Extent, FootprintsOfGeometry) {
  const FixedPitch layout;
  auto rec = recording(layout);
  const Color ink{5, 1.0f};
  // A fresh Extent per call, so each assertion sees one shape's footprint alone.
  const auto bounds_of = [&](auto draw) {
    Extent extent(rec);
    draw(extent);
    return extent.bounds();
  };
  // Radius 3.75 plus half the stroke 0.5 reaches 4.25 on each side of (10, 10).
  EXPECT_EQ(bounds_of([&](auto& e) { e.disc({10, 10}, Stroke{1.0f, ink}, 3.75f, ink); }).rect(),
            (Rect{{5.75f, 5.75f}, {14.25f, 14.25f}}));
  // A stroked rect grows by half its stroke width, 1, on every side.
  EXPECT_EQ(bounds_of([&](auto& e) { e.stroke_rect({{0, 0}, {10, 20}}, Stroke{2.0f, ink}); }).rect(),
            (Rect{{-1, -1}, {11, 21}}));
  // No points leave the bounds unset.
  EXPECT_FALSE(bounds_of([&](auto& e) { e.path({}, Stroke{1.0f, ink}); }).set);
  EXPECT_EQ(bounds_of([&](auto& e) { e.point({3, 4}); }).rect(), (Rect{{3, 4}, {3, 4}}));
  const Pos2 diamond[] = {{0, -4.5f}, {4.5f, 0}, {0, 4.5f}, {-4.5f, 0}};
  // The expected box is the diamond's own vertices, without half the stroke width added.
  EXPECT_EQ(bounds_of([&](auto& e) { e.polygon(diamond, ink, Stroke{3.0f, ink}); }).rect(),
            (Rect{{-4.5f, -4.5f}, {4.5f, 4.5f}}));
  EXPECT_EQ(bounds_of([&](auto& e) { e.image(Picture{}, {{1, 2}, {3, 4}}); }).rect(),
            (Rect{{1, 2}, {3, 4}}));
  // A turned text adds the box it covers once turned: its height to the
  // left of the corner and its width downwards.
  EXPECT_EQ(bounds_of([&](auto& e) { e.text_turned("abc", FONT10, ink, {2, 3}); }).rect(),
            (Rect{{2 - 12.5f, 3}, {2, 3 + 15}}));
}

TEST(Extent, EmptyTextStillCountsItsLineHeight) {
  const FixedPitch layout;
  auto rec = recording(layout);
  Extent extent(rec);
  // An empty text is 0 wide but still one line high, 12.5, so the bounds become the zero-width box
  // from (4, 4) down to y 16.5.
  extent.text(TOP_LEFT, "", FONT10, Color{}, {4, 4});
  EXPECT_EQ(extent.bounds().rect(), (Rect{{4, 4}, {4, 16.5f}}));

  // A layout of no width and no height adds nothing.
  const FontSpec zero = with_size(FONT10, 0.0f);
  Extent empty(rec);
  empty.text(TOP_LEFT, "", zero, Color{}, {4, 4});
  empty.text_wrapped(TOP_LEFT, "", zero, Color{}, {4, 4}, 10.0f);
  empty.text_turned("", zero, Color{}, {4, 4});
  EXPECT_FALSE(empty.bounds().set);
}

TEST(Extent, TextSizesAreInWorldPixelsOfTheInnerScale) {
  const FixedPitch layout;
  // Scale 4 and pan 100: the extent's text results must come back unscaled and unshifted.
  auto rec = recording(layout, 4.0f, {100, 100});
  Extent extent(rec);
  const Rect r = extent.text(TOP_LEFT, "ab", FONT10, Color{}, {1, 2});
  EXPECT_EQ(r, (Rect{{1, 2}, {11, 14.5f}}));  // no scale and no offsets in the extent
  // The layout at font 40 is 40 × 50; divided by the inner scale 4 that is 10 × 12.5.
  EXPECT_EQ(extent.text_size("ab", FONT10), (Vec2{10, 12.5f}));
  EXPECT_EQ(extent.scale(), 4.0f);
}

}  // namespace
}  // namespace quernel::paint
