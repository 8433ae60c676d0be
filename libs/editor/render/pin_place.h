#pragma once
// Where a block pin is drawn: the row of its slot, and the edge it stands on.

#include <cstdint>

#include "doc/pin.h"

namespace quernel::editor::render {

// World y of the row of pin slot `slot` on a block whose top is at `top`.
inline float pin_row(float top, std::uint32_t slot) {
  return top + 30.0f + 45.0f * static_cast<float>(slot);
}

// The edge a pin is drawn on: forced to one, or its own. Any other value
// (a byte read from outside) reads as West.
enum class SideOverride : std::uint8_t { West = 0, East = 1, Own = 2 };

// Whether a pin drawn with that side override stands on the East edge.
constexpr bool drawn_east(const doc::Pin& pin, SideOverride side) {
  return side == SideOverride::East || (side == SideOverride::Own && pin.slot.side == doc::PinSide::East);
}

}  // namespace quernel::editor::render
