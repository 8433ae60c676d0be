#pragma once
// World rectangles of the document's grid and free-pixel rectangles.

#include "doc/fixed.h"
#include "doc/grid.h"
#include "geom/grid.h"
#include "geom/rect.h"

namespace quernel::editor::shape {

// A grid rectangle times 15, the size read as unsigned cells.
inline geom::Rect world_rect(const doc::GridRect& g) {
  const geom::Pos2 min{static_cast<float>(g.top_left.x) * geom::GRID_SIZE,
                       static_cast<float>(g.top_left.y) * geom::GRID_SIZE};
  return {min, {min.x + static_cast<float>(g.size.w) * geom::GRID_SIZE,
                min.y + static_cast<float>(g.size.h) * geom::GRID_SIZE}};
}

// A fixed-point rectangle in world pixels.
inline geom::Rect world_rect(const doc::ScreenRect& r) {
  const geom::Pos2 min{r.top_left.x.to_pixels(), r.top_left.y.to_pixels()};
  return {min, {min.x + r.size.w.to_pixels(), min.y + r.size.h.to_pixels()}};
}

}  // namespace quernel::editor::shape
