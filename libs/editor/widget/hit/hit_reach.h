#pragma once
// How far the hit tests reach around a shape or a wire, for the boxes of the
// spatial index: a query at a point must list everything a hit test without
// the index finds there. The boxes estimated from what is drawn miss what
// is hit outside them: pins at stored rows below a block too short for
// them, stubs within the anchor margin, tags, names and placeholders longer
// than the margin, the "Add type" placeholder at its stored offset, and
// titles and labels of wide letters, texts of many lines, and wire labels
// placed before the wire's start. Texts are bounded from their characters,
// each as wide as the widest glyph of any face, and their lines, each as
// tall as the tallest row, then placed by the hit tests' own placing, so
// that no measured text passes its box; nothing is shaped.

#include "editor/presentation/route.h"
#include "editor/shape/shape_ref.h"
#include "editor/widget/wires/auto_route_labels.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

// The shape's index box `bounds` grown to hold every box a hit test may
// find the shape's texts, pins and placeholders in (blocks, ports and
// areas; the other shapes draw nothing the estimate misses).
geom::Rect shape_hit_bounds(const shape::ShapeRef& shape, const geom::Rect& bounds);

// The wire's index box grown to hold its labels' boxes at their places,
// turned beside a vertical edge or not, with the placeholder of an unnamed
// wire.
geom::Rect route_hit_bounds(const Wire& wire, const presentation::RouteGeometry& geometry, const geom::Rect& bounds);

}  // namespace quernel::editor::widget
