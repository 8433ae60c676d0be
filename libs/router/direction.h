#pragma once
// The direction of a lattice step.

#include <array>
#include <cstdint>
#include <string_view>

namespace quernel::router {

enum class Direction : std::uint8_t {
  Up = 0,     // y decreasing
  Down = 1,   // y increasing
  Right = 2,  // x increasing
  Left = 3,   // x decreasing
  None = 4,   // no direction yet
};

// The four real directions, usable as indices 0 to 3.
inline constexpr int DIRECTION_COUNT = 4;

constexpr int index_of(Direction d) { return static_cast<int>(d); }

// Up <-> Down, Right <-> Left. Not defined for None.
constexpr Direction opposite(Direction d) {
  constexpr std::array<Direction, 4> table{Direction::Down, Direction::Up, Direction::Left,
                                           Direction::Right};
  return table[static_cast<std::size_t>(index_of(d))];
}

constexpr bool is_vertical(Direction d) { return d == Direction::Up || d == Direction::Down; }

constexpr std::string_view direction_name(Direction d) {
  switch (d) {
    case Direction::Up: return "Up";
    case Direction::Down: return "Down";
    case Direction::Right: return "Right";
    case Direction::Left: return "Left";
    case Direction::None: return "None";
  }
  return "?";
}

}  // namespace quernel::router
