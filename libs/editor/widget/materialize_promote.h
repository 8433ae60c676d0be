#pragma once
// Keeping a wire's geometry as it lies and storing its corners as the
// wire's waypoints.

#include <span>
#include <vector>

#include "doc/waypoint.h"
#include "editor/presentation/route.h"

namespace quernel::editor::widget {

// Reads the wire as its start anchor, the end of every edge in order and
// its end anchor (edge starts are not read), rebuilds the edges from the
// corners of those points, keeps the anchors, and returns the interior
// corners as waypoints, each locked when a locked previous waypoint stood
// on its cell.
std::vector<doc::Waypoint> promote_corners_to_waypoints(std::span<const doc::Waypoint> previous,
                                                        presentation::RouteGeometry& geometry);

}  // namespace quernel::editor::widget
