/*
 * Converts leg-tagged router points into a wire's geometry, keeping one open edge that grows while
 * pieces share its leg and axis.
 */
#include "editor/widget/wires/auto_route_geometry.h"

#include <optional>

#include "editor/widget/wires/cell_point.h"

namespace quernel::editor::widget {

presentation::RouteGeometry geometry_from_points(std::span<const router::LegPoint> points) {
  presentation::RouteGeometry g;
  if (points.empty()) return g;
  g.start = to_grid(points.front().point);
  g.end = to_grid(points.back().point);

  std::optional<presentation::RouteEdge> open;
  const router::Leg* open_leg = nullptr;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const router::LegPoint& a = points[i - 1];
    const router::LegPoint& b = points[i];
    // A pair straddling two legs makes no piece, and the next piece, on another leg, closes the
    // open edge.
    if (a.leg != b.leg) continue;
    const presentation::RouteEdge piece{to_grid(a.point), to_grid(b.point)};
    if (open && *open_leg == a.leg && open->is_vertical() == piece.is_vertical()) {
      // Only the end moves: (0,0),(5,0),(2,0) leaves one edge (0,0)-(2,0).
      open->end = piece.end;
      continue;
    }
    if (open) g.edges.insert_value(*open);
    open = piece;
    open_leg = &a.leg;
  }
  if (open) g.edges.insert_value(*open);
  // A wire whose ends meet still has an edge, of no length, at its anchor.
  if (g.edges.empty()) g.edges.insert_value({g.start, g.start});
  return g;
}

}  // namespace quernel::editor::widget
