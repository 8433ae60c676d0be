#pragma once
// Which edge a block pin is drawn on (its row is geom::grid::pin_row).

#include <cstdint>

#include "doc/pin.h"

namespace quernel::editor::render {

// The edge a pin is drawn on: forced to one, or its own. Any other value
// (a byte read from outside) reads as West.
enum class SideOverride : std::uint8_t { West = 0, East = 1, Own = 2 };

// Whether a pin drawn with that side override stands on the East edge.
constexpr bool drawn_east(const doc::Pin& pin, SideOverride side) {
  return side == SideOverride::East || (side == SideOverride::Own && pin.slot.side == doc::PinSide::East);
}

}  // namespace quernel::editor::render
