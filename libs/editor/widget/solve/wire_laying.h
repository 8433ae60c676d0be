#pragma once
// Laying a wire again in a solve, and whether a drawn wire may keep its
// geometry instead: on the scope's whole lattice or on its windows.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "doc/grid.h"
#include "doc/id.h"
#include "doc/waypoint.h"
#include "editor/presentation/route.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/wires/anchors.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_corners.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/wire_detour.h"
#include "router/closed_router.h"
#include "router/point.h"
#include "router/window_router.h"

namespace quernel::editor::widget {

// The points a wire laid through the working corners runs its legs
// between, as a router is told of them ahead (`WindowRouter::foresee`):
// its anchors' cells and the corners.
inline std::vector<router::Point> chain_of(Anchors cells, std::span<const doc::Waypoint> working) {
  std::vector<router::Point> chain;
  chain.reserve(working.size() + 2);
  chain.push_back(to_router(cells.start));
  for (const doc::Waypoint& w : working) chain.push_back(to_router(w.pos));
  chain.push_back(to_router(cells.end));
  return chain;
}

// The geometry's end cells times 15 are the anchors, exactly.
bool same_anchors(const presentation::RouteGeometry& g, const AnchoredRoute& a);

template <class Router>
bool any_edge_blocked(const presentation::RouteGeometry& g, const Router& router) {
  return std::any_of(g.edges.begin(), g.edges.end(), [&](const auto& entry) {
    const presentation::RouteEdge& e = entry.second;
    return router.is_wire_blocked(e.start.x, e.start.y, e.end.x, e.end.y);
  });
}

// Whether a drawn wire can keep its geometry: a kept wire stores the
// corners it is drawn with, so it must be one the refresh lays through
// them as they stand (a leg the moved shapes now hug would be sent to the
// router and drawn elsewhere).
//
// A router that says it blocks a straight leg just as the obstacles do
// (`blocks_as_obstacles`) is not asked of an edge that is itself one of
// the drawn legs: the legs' test, asked first, found nothing across it.
template <class Router>
bool still_fits(const presentation::RouteGeometry& g, const AnchoredRoute& a, const Router& router, bool ripped,
                const Obstacles& obstacles) {
  if (!same_anchors(g, a) || ripped) return false;
  // Asked of every wire of a scope when a base is made: the corners land
  // in the thread's list, not a new one each.
  thread_local std::vector<router::Point> corners;
  drawn_corners(g, corners);
  if (!lays_without_router(corners, obstacles)) return false;
  bool as_obstacles = false;
  if constexpr (requires { router.blocks_as_obstacles(); }) as_obstacles = router.blocks_as_obstacles();
  if (!as_obstacles) return !any_edge_blocked(g, router);
  // The edges run along the legs in order: `leg` is the one the next edge
  // lies on, as far as the walk can tell.
  std::size_t leg = 0;
  for (const auto& [id, e] : g.edges) {
    const router::Point from = to_router(e.start);
    const router::Point to = to_router(e.end);
    const bool is_leg = leg + 1 < corners.size() && from == corners[leg] && to == corners[leg + 1];
    if (!is_leg && router.is_wire_blocked(e.start.x, e.start.y, e.end.x, e.end.y)) return false;
    if (leg + 1 < corners.size() && to == corners[leg + 1]) ++leg;
  }
  return true;
}

// What a solve does with each wire it solves: kept with these corners
// (commit mode; none in a preview), or laid again through `working`.
struct Solve {
  const AnchoredRoute* wire;
  std::optional<std::vector<doc::Waypoint>> kept;
  std::vector<doc::Waypoint> working;
};

// `lay_route` on either kind of router.
bool lay_on(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& g, Anchors cells,
            const Obstacles& obstacles, router::ClosedRouter& router);
bool lay_on(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& g, Anchors cells,
            const Obstacles& obstacles, router::WindowRouter& router);

// Lays a wire through its working corners on `g` as a refresh lays it
// from the corners it then stores; the corners it is drawn through, none
// when it was not laid.
template <class Router>
std::optional<std::vector<router::Point>> lay_through(std::span<const doc::Waypoint> working,
                                                      presentation::RouteGeometry& g, Anchors cells,
                                                      const Obstacles& obstacles, Router& router) {
  if (!lay_on(working, g, cells, obstacles, router)) return std::nullopt;
  std::vector<router::Point> drawn = drawn_corners(g);
  if (!lays_without_router(drawn, obstacles)) {
    // A leg found runs along a block: a refresh would send it to the
    // router again from the stored corners, so lay it as that would.
    const std::vector<doc::Waypoint> found = promote_corners_to_waypoints(working, g);
    if (!lay_on(found, g, cells, obstacles, router)) return std::nullopt;
    drawn = drawn_corners(g);
  }
  return drawn;
}

// `lay_through`, and where the wire then runs through a shape (a leg the
// router found no path for took the plain L through it), laid again
// through the corners of its way round, kept when that runs through
// fewer. The corners of the way round are no nodes of this lattice: the
// next pass asks for them.
template <class Router>
bool lay_again(std::span<const doc::Waypoint> working, presentation::RouteGeometry& g, Anchors cells,
               const Obstacles& obstacles, Router& router) {
  if (!lay_through(working, g, cells, obstacles, router)) return false;
  lay_round(working, g, obstacles, [&](std::span<const doc::Waypoint> round, presentation::RouteGeometry& again) {
    return lay_through(round, again, cells, obstacles, router).has_value();
  });
  return true;
}

// The geometry of the wires a laying pass writes, as it stood before the
// first pass wrote it: put back before another pass lays them again.
class BeforePasses {
 public:
  explicit BeforePasses(std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry)
      : geometry_(geometry) {}
  // Called before a pass writes the wire.
  void touch(doc::RouteId id) {
    if (was_.contains(id)) return;
    const auto it = geometry_.find(id);
    was_.emplace(id, it == geometry_.end() ? std::nullopt : std::optional<presentation::RouteGeometry>(it->second));
  }
  void put_back() {
    for (auto& [id, was] : was_) {
      if (was) {
        geometry_[id] = std::move(*was);
      } else {
        geometry_.erase(id);
      }
    }
    was_.clear();
  }

 private:
  std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry_;
  std::unordered_map<doc::RouteId, std::optional<presentation::RouteGeometry>> was_;
};

}  // namespace quernel::editor::widget
