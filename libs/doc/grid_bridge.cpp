/*
 * Maps world-pixel points and rectangles to grid cells by passing each coordinate through
 * cells_of, without extent checks.
 */
#include "doc/grid_bridge.h"

#include "geom/grid.h"

namespace quernel::doc {

using geom::grid::cells_of;

GridPoint grid_point_of(geom::Pos2 point) { return {cells_of(point.x), cells_of(point.y)}; }

GridRect grid_rect_of(const geom::Rect& rect) {
  return GridRect::from_two_pos(cells_of(rect.min.x), cells_of(rect.min.y), cells_of(rect.max.x), cells_of(rect.max.y));
}

}  // namespace quernel::doc
