#pragma once
// The geometry of a wire solved leg by leg on the router.

#include <span>

#include "editor/presentation/route.h"
#include "router/waypoint_route.h"

namespace quernel::editor::widget {

// One piece between each two consecutive points of the same leg (the
// repeated point where two legs meet gives none); consecutive pieces of one
// leg on the same axis merge into one edge, a zero-length piece counting as
// vertical. Edges are keyed 1, 2, 3 ... in order; points that make no
// piece give one edge of no length at the first point; the anchors are the
// first and the last point ((0, 0) and no edges with no points); there are
// no crossings.
presentation::RouteGeometry geometry_from_points(std::span<const router::LegPoint> points);

}  // namespace quernel::editor::widget
