#pragma once
// Grid values from world pixels: each coordinate taken to whole cells by the
// grid's one rounding rule (geom::grid::cells_of). No extent test.

#include "doc/grid.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::doc {

// The cell nearest to a point.
GridPoint grid_point_of(geom::Pos2 point);

// The grid rectangle of a pixel rectangle, its corners taken to cells one by
// one; the two corners may come in either order.
GridRect grid_rect_of(const geom::Rect& rect);

}  // namespace quernel::doc
