#include "editor/widget/wires/materialize_route.h"

#include <utility>

#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_corners.h"
#include "editor/widget/wires/materialize_waypoints.h"
#include "editor/widget/wires/wire_loops.h"
#include "router/leg_path.h"

namespace quernel::editor::widget {

namespace {

using router::Direction;
using router::Point;

// The heading of a horizontal or vertical leg.
Direction heading_of(Point a, Point b) {
  return b.x > a.x ? Direction::Right : b.x < a.x ? Direction::Left : b.y > a.y ? Direction::Down : Direction::Up;
}

bool is_straight(Point a, Point b) { return (a.x == b.x) != (a.y == b.y); }

}  // namespace

bool lays_straight(Point a, Point b, const Obstacles& obstacles) {
  return is_straight(a, b) && obstacles.clear_of(a, b);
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
                                                           bool corners_wanted = true, Loops loops = Loops::AsStored) {
  // The chain: the start anchor, the waypoints (with a router, those on an
  // obstacle left out) and the end anchor, walked leg by leg as it comes.
  std::vector<Point> out;
  // A leg adds a point or, through the router, a few: a long wire grows
  // without copying itself over and over.
  const std::size_t chained = waypoints.size() + 2;
  out.reserve(chained + chained / 2);
  Point a = to_router(anchors.start);
  out.push_back(a);
  Direction heading = Direction::None;
  // Lays the leg from `a` to `b`; false when it needs a router there is not.
  const auto leg_to = [&](Point b) {
    const Point from = std::exchange(a, b);
    if (from == b) return true;
    if (lays_straight(from, b, obstacles)) {
      out.push_back(b);
      heading = heading_of(from, b);
      return true;
    }
    if (router == nullptr) return false;
    const router::LegPath leg = router->route_leg(from.x.value, from.y.value, b.x.value, b.y.value, heading);
    heading = leg.arrival;
    if (leg.points.size() >= 2) {
      out.insert(out.end(), leg.points.begin() + 1, leg.points.end());
    } else {
      // A slanted leg gets an elbow rather than a slanted edge.
      if (!is_straight(from, b)) out.push_back(router::point(b.x.value, from.y.value));
      out.push_back(b);
    }
    return true;
  };
  for (const doc::Waypoint& w : waypoints) {
    const Point p = to_router(w.pos);
    if (router != nullptr && obstacles.covers(p)) continue;
    if (!leg_to(p)) return std::nullopt;
  }
  if (!leg_to(to_router(anchors.end))) return std::nullopt;

  keep_corners(out);
  if (loops == Loops::Cut) {
    std::vector<Point> locked;
    for (const doc::Waypoint& w : waypoints)
      if (w.locked) locked.push_back(to_router(w.pos));
    cut_loops(out, locked);
  }
  const std::vector<Point>& corners = out;
  set_edges(geometry.edges, corners);
  geometry.start = anchors.start;
  geometry.end = anchors.end;
  std::vector<doc::Waypoint> result = corners_wanted ? corner_waypoints(corners, waypoints) : std::vector<doc::Waypoint>{};
  if (router != nullptr) {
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
               const Obstacles& obstacles, router::ClosedRouter* router, Loops loops) {
  return materialize_with(waypoints, geometry, anchors, obstacles, router, false, loops).has_value();
}

namespace {

// Answers each leg with the plain L path a lattice without a node at one of
// its ends answers; a leg with no such end is refused.
struct OffLattice {
  const std::function<bool(Point)>& off;
  bool refused = false;

  router::LegPath route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir) {
    if (!off(router::point(xa, ya)) && !off(router::point(xb, yb))) refused = true;
    return router::fallback_leg(xa, ya, xb, yb, dir);
  }
  // The plain path weighs on nothing.
  void add_wire_cost(std::int32_t, std::int32_t, std::int32_t, std::int32_t, router::Cost) {}
};

}  // namespace

bool lay_route_off_lattice(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                           Anchors anchors, const Obstacles& obstacles, const std::function<bool(Point)>& off_lattice) {
  OffLattice router{off_lattice};
  return materialize_with(waypoints, geometry, anchors, obstacles, &router, false).has_value() && !router.refused;
}

bool lay_route_on_windows(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                          Anchors anchors, const Obstacles& obstacles, router::WindowRouter& router, Loops loops) {
  return materialize_with(waypoints, geometry, anchors, obstacles, &router, false, loops).has_value();
}

std::optional<std::vector<doc::Waypoint>> materialize_route_on_windows(std::span<const doc::Waypoint> waypoints,
                                                                       presentation::RouteGeometry& geometry,
                                                                       Anchors anchors, const Obstacles& obstacles,
                                                                       router::WindowRouter& router) {
  return materialize_with(waypoints, geometry, anchors, obstacles, &router);
}

}  // namespace quernel::editor::widget
