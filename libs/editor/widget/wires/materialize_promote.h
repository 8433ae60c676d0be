#pragma once
// Keeping a wire's geometry as it lies and storing its corners as the
// wire's waypoints.

#include <span>
#include <vector>

#include "doc/waypoint.h"
#include "editor/presentation/route.h"
#include "router/point.h"

namespace quernel::editor::widget {

// The corners of the wire as it is drawn, anchor to anchor: its start
// anchor, the end of every edge in order and its end anchor (edge starts
// are not read), reduced to their corners. Stored as the wire's waypoints,
// the interior ones are what a refresh lays it through.
std::vector<router::Point> drawn_corners(const presentation::RouteGeometry& geometry);
// The same into a list whose memory is reused.
void drawn_corners(const presentation::RouteGeometry& geometry, std::vector<router::Point>& out);

// Rebuilds the edges from the wire's `drawn_corners`, keeps the anchors,
// and returns the interior corners as waypoints, each locked when a locked
// previous waypoint stood on its cell.
std::vector<doc::Waypoint> promote_corners_to_waypoints(std::span<const doc::Waypoint> previous,
                                                        presentation::RouteGeometry& geometry);
// The waypoints the same returns, the geometry left as it is.
std::vector<doc::Waypoint> drawn_corner_waypoints(std::span<const doc::Waypoint> previous,
                                                  const presentation::RouteGeometry& geometry);

}  // namespace quernel::editor::widget
