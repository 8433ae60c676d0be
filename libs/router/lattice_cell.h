#pragma once
// Whether a cell is a node of a lattice, told from what stands near it on
// its own row and its own column rather than from the lattice built whole.
//
// A line's stops (`line_stops.h`) cut it into gaps; a gap that holds a
// seed (a channel seed along the line, or a lattice point on it) is one
// channel piece, from the stop before it to the stop after it. The
// lattice's nodes are the ends of the pieces and the cells where a row
// piece and a column piece cross. A caller sees a stretch of each line
// around the cell; what that stretch cannot tell (a gap running on out of
// it with no seed seen) stays unknown.

#include <cstdint>
#include <limits>
#include <vector>

#include "router/line_stops.h"

namespace quernel::router {

enum class Maybe : std::uint8_t { No, Yes, Unknown };

// What is seen of one line around a cell.
struct LineSight {
  // The stretch looked at, closed: no stop meeting it and no seed within it
  // is missing. The 64-bit limits for a line seen whole.
  LineStop seen{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  // Where the blocks filed under the line stop it (`stopped_along`); they
  // may reach beyond the stretch seen. Any order.
  std::vector<LineStop> stops;
  // Where along the line its seeds stand. Any order, repeats allowed.
  std::vector<std::int64_t> seeds;
};

// What the line holds at `at`: whether a piece ends there, and whether one
// runs through it. Unknown both when `at` or a cell beside it lies outside
// the stretch seen, or beyond the channels' far ends.
struct OnLine {
  Maybe ends = Maybe::Unknown;
  Maybe through = Maybe::Unknown;
};
OnLine on_line(const LineSight& sight, std::int64_t at);

// Whether the cell is a node, from what its row and its column hold there.
Maybe lattice_node(OnLine row, OnLine column);

}  // namespace quernel::router
