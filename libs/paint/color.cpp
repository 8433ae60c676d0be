#include "paint/color.h"

#include "base/numeric.h"

namespace quernel::paint {
namespace {

std::uint32_t scaled(std::uint8_t channel, float opacity) {
  // saturating_cast clamps to 0..255, truncates, and sends NaN to 0.
  return base::saturating_cast<std::uint8_t>(static_cast<float>(channel) * opacity + 0.5f);
}

// Bytes from the low byte up: red, green, blue, alpha.
std::uint32_t packed(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;
}

}  // namespace

std::uint32_t resolve(const Palette& palette, Color color) {
  if (color.palette_index >= PALETTE_SIZE) return 0;
  const Rgba8 c = palette.colors[color.palette_index];
  // Most roles are opaque: a channel times 1, plus one half, truncates to
  // itself, so the bytes go through as they are.
  if (color.opacity == 1.0f) return packed(c.r, c.g, c.b, c.a);
  return packed(scaled(c.r, color.opacity), scaled(c.g, color.opacity), scaled(c.b, color.opacity),
                scaled(c.a, color.opacity));
}

}  // namespace quernel::paint
