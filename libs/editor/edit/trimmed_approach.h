#pragma once
// Dropping the corners of a wire that led to an end which has moved away.

#include <cstdint>
#include <span>
#include <vector>

#include "doc/waypoint.h"

namespace quernel::editor::edit {

// The end of a wire: its first corner leads from the `from` pin, its last
// corner to the `to` pin.
enum class WireEnd : std::uint8_t { From, To };

// The corners without their stale approach at that end: the end corner and
// its unlocked neighbour inward, at most two. A locked corner is never
// dropped and stops the trim where it stands.
std::vector<doc::Waypoint> trimmed_approach(std::span<const doc::Waypoint> corners, WireEnd end);

}  // namespace quernel::editor::edit
