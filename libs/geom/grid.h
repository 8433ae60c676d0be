#pragma once
// Bridges between world pixels and grid cells.

#include <cstdint>

#include "doc/grid.h"
#include "geom/rect.h"

namespace quernel::geom::grid {

// World pixels per grid cell.
inline constexpr float GRID_SIZE = 15.0f;

// The highest pin slot a block of pixel height h offers: floor((h - 60) / 45)
// in 32-bit float, saturated, never below 0. Blocks stand on a ladder of
// heights 60 + 45k px whose rung k offers slots 0 to k.
std::int32_t max_pin_slot(float h);

}  // namespace quernel::geom::grid

namespace quernel::geom::grid::bridge {

// The grid rectangle of a pixel rectangle: each corner coordinate divided by
// 15 in 32-bit float, rounded half away from zero and saturated (NaN gives 0);
// the two corners may come in either order. No extent test.
doc::GridRect grid_rect(const Rect& rect);

}  // namespace quernel::geom::grid::bridge

namespace quernel::geom {
using grid::GRID_SIZE;
}  // namespace quernel::geom
