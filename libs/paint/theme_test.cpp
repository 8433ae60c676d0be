#include "paint/theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "base/numeric.h"
#include "paint/color.h"

namespace quernel::paint {
namespace {

// Bytes from the low byte up: red, green, blue, alpha.
std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;
}

TEST(Theme, StockFontsAreSixCanvasSizes) {
  const Theme theme = Theme::stock();
  const float sizes[] = {15.0f, 12.75f, 13.5f, 9.0f, 11.25f, 12.0f};
  for (std::size_t i = 0; i < FONT_COUNT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(theme.fonts[i].size, sizes[i]);
    EXPECT_EQ(theme.font_sizes[i], sizes[i]);
    const auto* named = std::get_if<NamedFamily>(&theme.fonts[i].family);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(*named->name, "Canvas");
  }
  // One shared name, not six copies.
  EXPECT_EQ(std::get<NamedFamily>(theme.fonts[0].family).name,
            std::get<NamedFamily>(theme.fonts[5].family).name);
  // A name that outlives every copy of the theme needs no count: a font
  // copied into each text op of a scene then costs no atomic step.
  const FontSpec copy = Theme::stock().fonts[2];
  EXPECT_EQ(std::get<NamedFamily>(copy.family).name.use_count(), 0);
  EXPECT_EQ(*std::get<NamedFamily>(copy.family).name, "Canvas");
}

TEST(Theme, ResolvesRolesToPremultipliedColours) {
  const Theme theme = Theme::stock();
  struct Case {
    ColorRole role;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {role::LOCK_HINT, rgba(0xff, 0xc7, 0x77, 0xff)},  // palette 10 at full opacity
      {ColorRole{47}, rgba(20, 6, 8, 26)},              // #c53b53ff x 0.1, + 0.5, truncated
      {ColorRole{17}, rgba(16, 18, 27, 89)},            // #2f334dff x 0.35
      {ColorRole{0}, rgba(0x2f, 0x33, 0x4d, 0xff)},
      {role::NONE, 0},                                  // its entry (1, 5) is never read
      {ColorRole{200}, 0},                              // past the table: no colour either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    EXPECT_EQ(theme.resolve(c.role), c.expected);
  }
}

TEST(Theme, PaletteIndexSixteenResolvesToNothing) {
  Theme theme = Theme::stock();
  theme.roles[3] = RoleEntry{1.0f, NO_PALETTE_INDEX};
  EXPECT_EQ(theme.resolve(ColorRole{3}), 0u);
  theme.roles[3] = RoleEntry{1.0f, 200};  // a corrupt index reads no memory past the palette
  EXPECT_EQ(theme.resolve(ColorRole{3}), 0u);
}

TEST(Theme, RendererColoursCarryTheCallersAlpha) {
  const Theme theme = Theme::stock();
  EXPECT_EQ(theme.color(ColorRole{17}, 0.5f), (Color{1, 0.35f * 0.5f}));
  EXPECT_EQ(theme.color(role::NONE, 0.5f), (Color{NO_PALETTE_INDEX, 0.5f}));
  EXPECT_EQ(theme.color(role::block_accent(0), 1.0f).palette_index, 4);
  EXPECT_EQ(theme.color(role::block_accent(8), 1.0f).palette_index, 15);
  EXPECT_EQ(theme.stroke(2.0f, role::SNAPPED_OUTLINE, 1.0f), (Stroke{2.0f, Color{15, 1.0f}}));
}

TEST(Colour, ChannelsClampAndNaNOpacityIsTransparent) {
  const Palette palette = Theme::stock().palette;
  EXPECT_EQ(resolve(palette, Color{7, 2.0f}), rgba(255, 255, 255, 255));  // e6eafe x 2 clamps
  EXPECT_EQ(resolve(palette, Color{7, -1.0f}), 0u);
  EXPECT_EQ(resolve(palette, Color{7, std::nanf("")}), 0u);
  EXPECT_EQ(resolve(palette, Color{NO_PALETTE_INDEX, 1.0f}), 0u);
}

// Opaque colours take a shortcut past the arithmetic; every channel byte, at
// opacity 1 and at the floats either side of it, gives what the rule gives.
TEST(Colour, EveryChannelByteResolvesByTheRuleAtAndNearFullOpacity) {
  const auto by_rule = [](std::uint8_t channel, float opacity) {
    return std::uint32_t{base::saturating_cast<std::uint8_t>(static_cast<float>(channel) * opacity + 0.5f)};
  };
  Palette palette;
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    palette.colors[3] = Rgba8{b, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v ^ 0x5A), b};
    const Rgba8 c = palette.colors[3];
    for (const float opacity : {1.0f, std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f)}) {
      SCOPED_TRACE(testing::Message() << v << " at " << opacity);
      EXPECT_EQ(resolve(palette, Color{3, opacity}),
                rgba(by_rule(c.r, opacity), by_rule(c.g, opacity), by_rule(c.b, opacity), by_rule(c.a, opacity)));
    }
  }
}

}  // namespace
}  // namespace quernel::paint
