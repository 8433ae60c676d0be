#pragma once
// Pixel deltas to whole cells, the one rule every move, its conflict test and
// every resize share: divide by 15 in 32-bit float, round halves away from
// zero, saturate to 32 bits, NaN gives 0.

#include <cstdint>

#include "doc/grid.h"

namespace quernel::editor::edit {

std::int32_t snap_cells(float px);

// Both axes snapped: 7.5 px is one cell, -7.5 px minus one, 6 px none.
doc::GridVec snap_delta(float dx, float dy);

// The cells back in pixels (cells x 15 in 32-bit float), as the grid-bound
// members of a move shift their free-pixel parts.
float cells_to_px(std::int32_t cells);

}  // namespace quernel::editor::edit
