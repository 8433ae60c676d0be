#pragma once
// A shape's cheap box for the spatial index: its rectangle grown for the
// labels it draws, estimated from character counts.

#include "editor/shape/shape_ref.h"
#include "geom/rect.h"

namespace quernel::editor::shape {

// The shape's box at `a` (its gui_rect or a supposed one), grown for its
// title (both sides and one line above and below), a block's type label
// (above, and to the right only) and the margin.
geom::Rect shape_bounds_at(const ShapeRef& shape, const geom::Rect& a);

}  // namespace quernel::editor::shape
