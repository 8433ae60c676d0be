#pragma once
// Colours as drawing code passes them (a palette index and an opacity) and
// as recordings keep them (premultiplied RGBA).

#include <cstdint>

#include "paint/palette.h"

namespace quernel::paint {

// Palette index meaning "no colour": it resolves to transparent.
inline constexpr std::uint8_t NO_PALETTE_INDEX = 16;

struct Color {
  std::uint8_t palette_index = NO_PALETTE_INDEX;  // 0..15, or 16 for no colour
  float opacity = 1.0f;
  friend constexpr bool operator==(Color, Color) = default;
};

struct Stroke {
  float width = 0.0f;  // px
  Color color;
  friend constexpr bool operator==(Stroke, Stroke) = default;
};

// A colour resolved against a palette: each channel times the opacity, plus
// one half, clamped to 0..255 and truncated, packed red in the low byte up
// to alpha in the high byte. Palette index 16 (or any index past the
// palette) is transparent, 0.
std::uint32_t resolve(const Palette& palette, Color color);

}  // namespace quernel::paint
