#pragma once
// Corners where a wire doubles back on itself along one line.

#include <cstddef>
#include <span>
#include <vector>

#include "doc/grid.h"
#include "doc/waypoint.h"

namespace quernel::editor::edit {

// The ordinals (indices into `corners`) of the spikes, in the order they are
// removed: a corner whose neighbours share its row (or column) and lie on
// the same side of it. The scan restarts from the first corner after each
// removal; `start` and `end` are never removed.
std::vector<std::size_t> backtracking_ordinals(std::span<const doc::Waypoint> corners, doc::GridPoint start,
                                               doc::GridPoint end);

}  // namespace quernel::editor::edit
