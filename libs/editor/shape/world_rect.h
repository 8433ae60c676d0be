#pragma once
// World rectangles of the document's grid and free-pixel rectangles.

#include "doc/fixed.h"
#include "doc/grid.h"
#include "geom/grid.h"
#include "geom/rect.h"

namespace quernel::editor::shape {

// A grid rectangle times 15, the size read as unsigned cells.
inline geom::Rect world_rect(const doc::GridRect& g) {
  using geom::grid::cells_to_px;
  const geom::Pos2 min{cells_to_px(g.top_left.x), cells_to_px(g.top_left.y)};
  return {min, {min.x + cells_to_px(g.size.w), min.y + cells_to_px(g.size.h)}};
}

// A fixed-point rectangle in world pixels.
inline geom::Rect world_rect(const doc::ScreenRect& r) {
  const geom::Pos2 min{r.top_left.x.to_pixels(), r.top_left.y.to_pixels()};
  return {min, {min.x + r.size.w.to_pixels(), min.y + r.size.h.to_pixels()}};
}

}  // namespace quernel::editor::shape
