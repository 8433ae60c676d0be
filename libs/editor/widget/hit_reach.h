#pragma once
// How far the hit tests reach around a shape or a wire, for the boxes of the
// spatial index: a query at a point must list everything a hit test without
// the index finds there. The boxes estimated from what is drawn miss what
// is hit outside them: pins at stored rows below a block too short for
// them, stubs within the anchor margin, tags, names and placeholders longer
// than the margin, and the "Add type" placeholder at its stored offset.
// Texts are estimated from their characters, as every index box is.

#include "editor/presentation/route.h"
#include "editor/shape/shape_ref.h"
#include "editor/widget/auto_route_labels.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

// The shape's index box `bounds` grown to hold every box a hit test may
// find the shape's pins and placeholders in (blocks and ports; the other
// shapes draw nothing the estimate misses).
geom::Rect shape_hit_bounds(const shape::ShapeRef& shape, const geom::Rect& bounds);

// The wire's index box grown to hold its labels' boxes, turned beside a
// vertical edge or not, with the placeholder of an unnamed wire.
geom::Rect route_hit_bounds(const Wire& wire, const presentation::RouteGeometry& geometry, const geom::Rect& bounds);

}  // namespace quernel::editor::widget
