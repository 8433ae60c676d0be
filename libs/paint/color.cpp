#include "paint/color.h"

#include "base/numeric.h"

namespace quernel::paint {
namespace {

std::uint32_t scaled(std::uint8_t channel, float opacity) {
  // saturating_cast clamps to 0..255, truncates, and sends NaN to 0.
  return base::saturating_cast<std::uint8_t>(static_cast<float>(channel) * opacity + 0.5f);
}

}  // namespace

std::uint32_t resolve(const Palette& palette, Color color) {
  if (color.palette_index >= PALETTE_SIZE) return 0;
  const Rgba8 c = palette.colors[color.palette_index];
  // Most roles are opaque: a channel times 1, plus one half, truncates to
  // itself, so the bytes go through as they are.
  if (color.opacity == 1.0f)
    return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 | std::uint32_t{c.a} << 24;
  return scaled(c.r, color.opacity) | scaled(c.g, color.opacity) << 8 |
         scaled(c.b, color.opacity) << 16 | scaled(c.a, color.opacity) << 24;
}

}  // namespace quernel::paint
