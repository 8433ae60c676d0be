#pragma once
// The height ladder: blocks stand 4 + 3k cells high (60 + 45k px), and rung k
// offers the pin slots 0 to k on each side.

#include <cstdint>

#include "doc/grid.h"

namespace quernel::editor::edit {

// The same rectangle with its height moved to the nearest rung; the top edge
// and the width stay. Heights 0 to 5 settle on 4, 6 to 8 on 7, and so on.
doc::GridRect settle_block_rect(const doc::GridRect& rect);

// The height in cells that the rule above gives for a height of h cells.
std::uint32_t settle_height(std::uint32_t h);

// The highest slot a block of h cells offers (max_pin_slot of 15·h px).
std::uint32_t slot_capacity(std::uint32_t h);

}  // namespace quernel::editor::edit
