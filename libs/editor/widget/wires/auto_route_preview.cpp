/*
 * Rebuilds one wire's geometry on a shared closed router: it gathers waypoint stops, routes them
 * with a RouteRequest, merges the leg points into edges via geometry_from_points, and costs those
 * edges once more. The two entry points differ only in how stops are chosen, shifted versus
 * filtered, and in how much of the geometry they overwrite. Each call leaves the router heavier
 * under the new wire.
 */
#include "editor/widget/wires/auto_route_preview.h"

#include <algorithm>
#include <vector>

#include "base/numeric.h"
#include "editor/widget/wires/auto_route_geometry.h"
#include "editor/widget/wires/cell_point.h"
#include "router/waypoint_route.h"

namespace quernel::editor::widget {

namespace {

// The waypoints a request routes through: ids in route order, each with
// its position.
struct Stops {
  std::vector<std::uint64_t> ids;
  router::WaypointPositions positions;

  // Ids are waypoint indices, so ids and positions stay keyed alike.
  void add(std::uint64_t id, router::Point p) {
    ids.push_back(id);
    positions.emplace(id, p);
  }
};

// Solves the wire through the stops and costs its merged edges once more,
// on top of what the solve itself laid.
presentation::RouteGeometry solve(const Stops& stops, Anchors anchors, router::ClosedRouter& router) {
  const router::RouteRequest request{stops.ids, stops.positions, to_router(anchors.start), to_router(anchors.end),
                                     false};
  const std::vector<router::LegPoint> points = request.route(router);
  presentation::RouteGeometry solved = geometry_from_points(points);
  for (const auto& [id, edge] : solved.edges) {
    router.add_wire_cost(edge.start.x, edge.start.y, edge.end.x, edge.end.y, router::WIRE_COST);
  }
  return solved;
}

// Adding in 64 bits cannot overflow; the narrow then clamps, so 2147483647 shifted by 5 stays
// 2147483647.
std::int32_t shifted(std::int32_t v, std::int32_t by) {
  return base::saturating_narrow<std::int32_t>(std::int64_t{v} + by);
}

// Bounds are inclusive on both axes, so a waypoint on a block's border counts as inside.
bool inside_a_block(const router::ClosedRouter& router, doc::GridPoint p) {
  const std::vector<router::Block>& blocks = router.lattice().blocks;
  return std::any_of(blocks.begin(), blocks.end(), [&](const router::Block& b) {
    return b.x0 <= p.x && p.x <= b.x1 && b.y0 <= p.y && p.y <= b.y1;
  });
}

}  // namespace

void reroute_preview_closed(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                            Anchors anchors, std::int32_t dx, std::int32_t dy, router::ClosedRouter& router) {
  Stops stops;
  stops.ids.reserve(waypoints.size());
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    stops.add(i, router::point(shifted(waypoints[i].pos.x, dx), shifted(waypoints[i].pos.y, dy)));
  }
  presentation::RouteGeometry solved = solve(stops, anchors, router);
  // Only edges are taken; anchors come from the caller rather than the solved points, and
  // crossings stay.
  geometry.edges = std::move(solved.edges);
  geometry.start = anchors.start;
  geometry.end = anchors.end;
}

void reroute_preview_excluding(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                               Anchors anchors, const std::unordered_set<std::size_t>& excluded,
                               router::ClosedRouter& router) {
  Stops stops;
  std::vector<doc::GridPoint> kept;
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    const doc::GridPoint p = waypoints[i].pos;
    if (excluded.contains(i) || inside_a_block(router, p)) continue;
    // A linear scan over kept cells: of waypoints at (3,3), (5,5), (3,3), indices 0 and 1 become
    // stops and 2 is dropped.
    if (std::find(kept.begin(), kept.end(), p) != kept.end()) continue;
    kept.push_back(p);
    stops.add(i, to_router(p));
  }
  geometry = solve(stops, anchors, router);
  geometry.start = anchors.start;
  geometry.end = anchors.end;
}

}  // namespace quernel::editor::widget
