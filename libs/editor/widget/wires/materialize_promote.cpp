/*
 * Reads a wire's corners from its drawn geometry: the start anchor, each edge end and the end
 * anchor, reduced to corners. Both waypoint functions build on that list; only the promoting one
 * writes the edges back.
 */
#include "editor/widget/wires/materialize_promote.h"

#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_corners.h"
#include "editor/widget/wires/materialize_waypoints.h"

namespace quernel::editor::widget {

void drawn_corners(const presentation::RouteGeometry& geometry, std::vector<router::Point>& out) {
  // Clearing matters when the caller reuses the list; the reserve counts the two anchors beside
  // the edge ends.
  out.clear();
  out.reserve(geometry.edges.size() + 2);
  out.push_back(to_router(geometry.start));
  for (const auto& [id, edge] : geometry.edges) out.push_back(to_router(edge.end));
  out.push_back(to_router(geometry.end));
  // For example, the chain (0,0),(10,0),(5,0) collapses to (0,0),(5,0), leaving no interior
  // waypoint.
  keep_corners(out);
}

std::vector<router::Point> drawn_corners(const presentation::RouteGeometry& geometry) {
  std::vector<router::Point> out;
  drawn_corners(geometry, out);
  return out;
}

std::vector<doc::Waypoint> promote_corners_to_waypoints(std::span<const doc::Waypoint> previous,
                                                        presentation::RouteGeometry& geometry) {
  const std::vector<router::Point> corners = drawn_corners(geometry);
  // The edges are rebuilt before the waypoints are taken; the anchors and crossings stay as they
  // were.
  set_edges(geometry.edges, corners);
  return corner_waypoints(corners, previous);
}

std::vector<doc::Waypoint> drawn_corner_waypoints(std::span<const doc::Waypoint> previous,
                                                  const presentation::RouteGeometry& geometry) {
  return corner_waypoints(drawn_corners(geometry), previous);
}

}  // namespace quernel::editor::widget
