#pragma once
// One stored corner of a wire. A locked corner survives the trimming of
// stale corners.

#include <string>

#include "doc/grid.h"

namespace quernel::doc {

struct Waypoint {
  GridPoint pos{};
  bool locked = false;
  friend constexpr bool operator==(Waypoint, Waypoint) = default;
};

// "Waypoint { pos: GridPoint { x: 1, y: 2 }, locked: false }".
std::string debug_text(Waypoint w);

}  // namespace quernel::doc
