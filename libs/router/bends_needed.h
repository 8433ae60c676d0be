#pragma once
// The fewest bends a leg still needs, from where it stands, the direction it
// moves in and the directions in which it may enter its end. Counted in the
// open plane, blocks ignored, so never more than any path on the lattice
// takes; the leg search adds 25.0 for each to its bound.

#include <cstdint>

#include "router/direction.h"

namespace quernel::router {

// A set of directions, bit index_of(d) for each.
using DirectionSet = std::uint8_t;
inline constexpr DirectionSet ALL_DIRECTIONS = 0xF;

constexpr DirectionSet direction_bit(Direction d) { return static_cast<DirectionSet>(1u << index_of(d)); }

// The fewest bends of an orthogonal path moving in `dir` (None: not yet
// moving) that travels (dx, dy) and arrives moving in one of `arrivals`
// (an empty set counts as all four). Doubling back counts as two bends.
// Nothing is needed where it stands at its end: (0, 0) gives 0.
int min_turns(Direction dir, std::int64_t dx, std::int64_t dy, DirectionSet arrivals = ALL_DIRECTIONS);

// `min_turns` as a table, for searches that ask it over and over towards
// one end: the signs of (dx, dy) as one code, and for a set of arrivals the
// bends needed per direction and code.
inline constexpr int SIGN_CODES = 9;
constexpr std::uint8_t sign_code(std::int64_t dx, std::int64_t dy) {
  return static_cast<std::uint8_t>(((dx > 0) - (dx < 0) + 1) * 3 + ((dy > 0) - (dy < 0) + 1));
}
// Indexed by index_of(dir) * SIGN_CODES + sign_code(dx, dy).
const std::int8_t* turns_by_sign(DirectionSet arrivals);

}  // namespace quernel::router
