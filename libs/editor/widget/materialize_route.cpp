/*
 * Turns a wire's waypoints into edge geometry between its two anchors. The start anchor, the
 * waypoints and the end anchor form a chain of points, and each leg between neighbours is laid
 * straight when no obstacle blocks or hugs it. Any other leg goes to a router, and with no router
 * the whole lay fails. The laid points are reduced to corners, which become the wire's edges and,
 * when asked for, its new waypoints. With a router, each laid edge is then charged to it, so wires
 * laid later through the same router keep off this one.
 */
#include "editor/widget/materialize_route.h"

#include "editor/widget/cell_point.h"
#include "editor/widget/materialize_corners.h"
#include "editor/widget/materialize_waypoints.h"

namespace quernel::editor::widget {

namespace {

using router::Direction;
using router::Point;

// The heading of a horizontal or vertical leg.
Direction heading_of(Point a, Point b) {
  // Only meaningful when a and b differ on exactly one axis; equal points would read as Up, but
  // the caller skips zero-length legs first.
  return b.x > a.x ? Direction::Right : b.x < a.x ? Direction::Left : b.y > a.y ? Direction::Down : Direction::Up;
}

// True for a leg of nonzero length along one axis: (1,2)-(5,2) passes, while equal points and
// slanted pairs such as (1,2)-(5,4) fail.
bool is_straight(Point a, Point b) { return (a.x == b.x) != (a.y == b.y); }

std::vector<Point> chain_of(std::span<const doc::Waypoint> waypoints, Anchors anchors, const Obstacles& obstacles,
                            bool with_router) {
  std::vector<Point> chain;
  chain.reserve(waypoints.size() + 2);
  chain.push_back(to_router(anchors.start));
  for (const doc::Waypoint& w : waypoints) {
    const Point p = to_router(w.pos);
    // With a router, a waypoint inside an obstacle is dropped so the router can lay round it;
    // without one it is kept.
    if (with_router && obstacles.covers(p)) continue;
    chain.push_back(p);
  }
  chain.push_back(to_router(anchors.end));
  return chain;
}

}  // namespace

bool lays_straight(Point a, Point b, const Obstacles& obstacles) {
  return is_straight(a, b) && !obstacles.blocks(a, b) && !obstacles.hugs(a, b);
}

bool lays_without_router(std::span<const Point> chain, const Obstacles& obstacles) {
  for (std::size_t i = 1; i < chain.size(); ++i)
    if (chain[i - 1] != chain[i] && !lays_straight(chain[i - 1], chain[i], obstacles)) return false;
  return true;
}

namespace {

// With `corners` false the answer holds no corners (an empty list for a
// wire laid).
template <class Router>
std::optional<std::vector<doc::Waypoint>> materialize_with(std::span<const doc::Waypoint> waypoints,
                                                           presentation::RouteGeometry& geometry, Anchors anchors,
                                                           const Obstacles& obstacles, Router* router,
                                                           bool corners_wanted = true) {
  const std::vector<Point> chain = chain_of(waypoints, anchors, obstacles, router != nullptr);
  std::vector<Point> out;
  // A leg adds a point or, through the router, a few: a long wire grows
  // without copying itself over and over.
  out.reserve(chain.size() + chain.size() / 2);
  out.push_back(chain.front());
  // The direction the wire arrived in at the last point, handed to the router so the next leg can
  // continue from it; None before any leg is laid.
  Direction heading = Direction::None;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Point a = chain[i - 1];
    const Point b = chain[i];
    if (a == b) continue;
    if (lays_straight(a, b, obstacles)) {
      out.push_back(b);
      heading = heading_of(a, b);
      continue;
    }
    // Returns before the geometry is written, so a wire that needs the router keeps the edges and
    // anchors it had.
    if (router == nullptr) return std::nullopt;
    const router::LegPath leg = router->route_leg(a.x.value, a.y.value, b.x.value, b.y.value, heading);
    heading = leg.arrival;
    if (leg.points.size() >= 2) {
      out.insert(out.end(), leg.points.begin() + 1, leg.points.end());
    } else {
      // A slanted leg gets an elbow rather than a slanted edge.
      if (!is_straight(a, b)) out.push_back(router::point(b.x.value, a.y.value));
      out.push_back(b);
    }
  }

  const std::vector<Point> corners = corners_of(out);
  // The edges are set from corners, not from every laid point, so a waypoint lying on a straight
  // run adds no extra edge.
  set_edges(geometry.edges, corners);
  geometry.start = anchors.start;
  geometry.end = anchors.end;
  std::vector<doc::Waypoint> result = corners_wanted ? corner_waypoints(corners, waypoints) : std::vector<doc::Waypoint>{};
  if (router != nullptr) {
    // Charging these edges makes wires routed later through this router keep off this wire, which
    // is why the order wires are laid in matters.
    for (const auto& [id, edge] : geometry.edges) {
      router->add_wire_cost(edge.start.x, edge.start.y, edge.end.x, edge.end.y, router::WIRE_COST);
    }
  }
  return result;
}

}  // namespace

std::optional<std::vector<doc::Waypoint>> materialize_route(std::span<const doc::Waypoint> waypoints,
                                                            presentation::RouteGeometry& geometry,
                                                            Anchors anchors, const Obstacles& obstacles,
                                                            router::ClosedRouter* router) {
  return materialize_with(waypoints, geometry, anchors, obstacles, router);
}

bool lay_route(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry, Anchors anchors,
               const Obstacles& obstacles, router::ClosedRouter* router) {
  // The corner waypoints are not built; only whether the wire was laid is reported.
  return materialize_with(waypoints, geometry, anchors, obstacles, router, false).has_value();
}

bool lay_route_on_windows(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                          Anchors anchors, const Obstacles& obstacles, router::WindowRouter& router) {
  return materialize_with(waypoints, geometry, anchors, obstacles, &router, false).has_value();
}

std::optional<std::vector<doc::Waypoint>> materialize_route_on_windows(std::span<const doc::Waypoint> waypoints,
                                                                       presentation::RouteGeometry& geometry,
                                                                       Anchors anchors, const Obstacles& obstacles,
                                                                       router::WindowRouter& router) {
  return materialize_with(waypoints, geometry, anchors, obstacles, &router);
}

}  // namespace quernel::editor::widget
