#pragma once
// What a leg search answers, and the L path a leg takes when no lattice
// path serves it.

#include <cstdint>
#include <vector>

#include "router/direction.h"
#include "router/point.h"

namespace quernel::router {

struct LegPath {
  std::vector<Point> points;  // from the leg's start to its end
  Direction arrival = Direction::None;  // the direction in which it reaches the end
};

// (xa, ya), (xb, ya), (xb, yb), arriving along its last move, or in `dir`
// when it does not move.
LegPath fallback_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir);

}  // namespace quernel::router
