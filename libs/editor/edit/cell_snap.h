#pragma once
// Pixel deltas to whole cells, the one rule every move and its conflict test
// share: each axis by geom::grid::cells_of (divide by 15 in 32-bit float,
// round halves away from zero, saturate to 32 bits, NaN gives 0).

#include "doc/grid.h"

namespace quernel::editor::edit {

// Both axes snapped: 7.5 px is one cell, -7.5 px minus one, 6 px none.
doc::GridVec snap_delta(float dx, float dy);

}  // namespace quernel::editor::edit
