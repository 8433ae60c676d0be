#pragma once
// The grid in world pixels: the 15 px cell, the rules that take pixels to
// cells and back, and the height ladder that blocks and their pins stand on.
// Every user calls these; each rule keeps its own float width on purpose.

#include <cmath>
#include <concepts>
#include <cstdint>

#include "base/numeric.h"

namespace quernel::geom::grid {

// World pixels per grid cell, as a float for the pixel world and as an
// integer for sums that must stay exact.
inline constexpr std::int32_t CELL_PX = 15;
inline constexpr float GRID_SIZE = static_cast<float>(CELL_PX);

// The nearest whole number of cells: px / 15 in 32-bit float, rounded half
// away from zero; a float, so NaN and infinities pass through.
inline float round_to_cells(float px) { return std::round(px / GRID_SIZE); }

// The same as an integer, saturated to Int (NaN gives 0).
template <std::integral Int = std::int32_t>
Int cells_of(float px) {
  return base::saturating_cast<Int>(round_to_cells(px));
}

// A pixel coordinate moved onto the nearest cell line, in 32-bit float.
inline float snap_to_cell(float px) { return round_to_cells(px) * GRID_SIZE; }

// Cells back in pixels: cells x 15 in 32-bit float.
template <std::integral Int>
constexpr float cells_to_px(Int cells) {
  return static_cast<float>(cells) * GRID_SIZE;
}

// The height ladder: blocks stand 4 + 3k cells (60 + 45k px) high; rung k
// offers the pin slots 0 to k on each side, slot s on the row 30 + 45s px
// below the block's top.
inline constexpr std::uint32_t LADDER_BASE_CELLS = 4;
inline constexpr std::uint32_t LADDER_STEP_CELLS = 3;
inline constexpr float LADDER_BASE = cells_to_px(LADDER_BASE_CELLS);
inline constexpr float LADDER_STEP = cells_to_px(LADDER_STEP_CELLS);
inline constexpr float FIRST_PIN_ROW = 30.0f;

// The height in cells of rung k, in 64 bits so that it never wraps.
constexpr std::uint64_t rung_cells(std::uint64_t k) { return LADDER_BASE_CELLS + LADDER_STEP_CELLS * k; }

// The rung nearest to a pixel height: round((h - 60) / 45) in 32-bit float,
// never below 0 (NaN gives 0).
inline float nearest_rung(float h) {
  const float k = std::round((h - LADDER_BASE) / LADDER_STEP);
  return k >= 0.0f ? k : 0.0f;
}

// The pixel height of rung k: 60 + 45k in 32-bit float.
inline float rung_height(float k) { return LADDER_BASE + LADDER_STEP * k; }

// The highest pin slot a block of pixel height h offers: floor((h - 60) / 45)
// in 32-bit float, saturated, never below 0.
std::int32_t max_pin_slot(float h);

// World y of the row of pin slot `slot` on a block whose top is at `top`.
inline float pin_row(float top, std::uint32_t slot) {
  return top + FIRST_PIN_ROW + LADDER_STEP * static_cast<float>(slot);
}

}  // namespace quernel::geom::grid

namespace quernel::geom {
using grid::GRID_SIZE;
}  // namespace quernel::geom
