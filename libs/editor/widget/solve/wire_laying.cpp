/*
 * Checks whether a drawn wire's end cells still match its anchors, and lays a wire through its
 * corners on either kind of router, cutting loops either way.
 */
#include "editor/widget/solve/wire_laying.h"

namespace quernel::editor::widget {

using presentation::RouteGeometry;

// Compares in world coordinates: both end cells are converted, and a single differing coordinate
// means the anchors moved, so the wire cannot keep its geometry.
bool same_anchors(const RouteGeometry& g, const AnchoredRoute& a) {
  const geom::Pos2 start = presentation::cell_to_world(g.start);
  const geom::Pos2 end = presentation::cell_to_world(g.end);
  return start.x == a.from.x && start.y == a.from.y && end.x == a.to.x && end.y == a.to.y;
}

// Which overload runs is chosen by the router's static type, which lets the `lay_through` template
// serve both routers.
bool lay_on(std::span<const doc::Waypoint> waypoints, RouteGeometry& g, Anchors cells, const Obstacles& obstacles,
            router::ClosedRouter& router) {
  return lay_route(waypoints, g, cells, obstacles, &router, Loops::Cut);
}
bool lay_on(std::span<const doc::Waypoint> waypoints, RouteGeometry& g, Anchors cells, const Obstacles& obstacles,
            router::WindowRouter& router) {
  return lay_route_on_windows(waypoints, g, cells, obstacles, router, Loops::Cut);
}

}  // namespace quernel::editor::widget
