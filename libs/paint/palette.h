#pragma once
// The theme's 16 colours, which every recorded colour indexes.

#include <array>
#include <cstdint>

namespace quernel::paint {

struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend constexpr bool operator==(Rgba8, Rgba8) = default;
};

inline constexpr std::size_t PALETTE_SIZE = 16;

struct Palette {
  // Whether the palette is meant for a dark background; kept for hosts, no
  // drawing reads it.
  bool dark = true;
  std::array<Rgba8, PALETTE_SIZE> colors{};
  friend constexpr bool operator==(const Palette&, const Palette&) = default;
};

}  // namespace quernel::paint
