// The scope's incremental re-solve: one router for the whole scope, wires
// that still fit kept, the others laid again.

#include "editor/widget/solve/route_update_closed.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "doc/grid_bridge.h"
#include "editor/edit/backtrack.h"
#include "editor/edit/trimmed_approach.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/wires/auto_route_crossings.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/wires/kept_router.h"
#include "editor/widget/wires/materialize_corners.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/pin_anchor_table.h"
#include "editor/widget/wires/position_overrides.h"
#include "editor/widget/wires/reached_wires.h"
#include "editor/widget/wires/wire_detour.h"
#include "editor/widget/wires/wire_weigher.h"
#include "router/builder.h"
#include "router/point_order.h"
#include "trace/trace.h"

namespace quernel::editor::widget {
namespace {

using presentation::RouteGeometry;

Anchors cell_anchors(const AnchoredRoute& a) { return {doc::grid_point_of(a.from), doc::grid_point_of(a.to)}; }

// The geometry's end cells times 15 are the anchors, exactly.
bool same_anchors(const RouteGeometry& g, const AnchoredRoute& a) {
  const geom::Pos2 start = presentation::cell_to_world(g.start);
  const geom::Pos2 end = presentation::cell_to_world(g.end);
  return start.x == a.from.x && start.y == a.from.y && end.x == a.to.x && end.y == a.to.y;
}

template <class Router>
bool any_edge_blocked(const RouteGeometry& g, const Router& router) {
  return std::any_of(g.edges.begin(), g.edges.end(), [&](const auto& entry) {
    const presentation::RouteEdge& e = entry.second;
    return router.is_wire_blocked(e.start.x, e.start.y, e.end.x, e.end.y);
  });
}

std::vector<doc::Waypoint> without(std::span<const doc::Waypoint> corners, const std::vector<std::size_t>& ordinals) {
  // Marked first: a wire may double back at every other corner.
  std::vector<bool> left_out(corners.size(), false);
  for (const std::size_t i : ordinals)
    if (i < corners.size()) left_out[i] = true;
  std::vector<doc::Waypoint> out;
  out.reserve(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i)
    if (!left_out[i]) out.push_back(corners[i]);
  return out;
}

std::vector<doc::Waypoint> without(std::span<const doc::Waypoint> corners,
                                   const std::unordered_set<std::size_t>& ordinals) {
  std::vector<doc::Waypoint> out;
  out.reserve(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i)
    if (!ordinals.contains(i)) out.push_back(corners[i]);
  return out;
}

// How many corners the stale approach at a riding end spans: what a
// committed move trims there.
std::size_t approach_length(std::span<const doc::Waypoint> corners, edit::WireEnd end) {
  return corners.size() - edit::trimmed_approach(corners, end).size();
}

// What a preview leaves out of a wire: the stale approach at a riding end
// (none when both or neither ride), then the corners of what remains where
// the wire doubles back.
std::optional<Exclusion> exclusion_of(const doc::Route& route, Anchors anchors, const RidingMotion& motion) {
  const std::span<const doc::Waypoint> w = route.waypoints;
  const bool from_rides = motion.rides(route.from);
  const bool to_rides = motion.rides(route.to);
  if (from_rides && to_rides) return std::nullopt;
  Exclusion out;
  if (from_rides) {
    for (std::size_t i = 0, t = approach_length(w, edit::WireEnd::From); i < t; ++i) out.ordinals.insert(i);
  } else if (to_rides) {
    for (std::size_t i = 0, t = approach_length(w, edit::WireEnd::To); i < t; ++i) out.ordinals.insert(w.size() - 1 - i);
  }
  std::vector<std::size_t> remaining;
  std::vector<doc::Waypoint> kept;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (out.ordinals.contains(i)) continue;
    remaining.push_back(i);
    kept.push_back(w[i]);
  }
  for (const std::size_t k : edit::backtracking_ordinals(kept, anchors.start, anchors.end)) {
    out.ordinals.insert(remaining[k]);
    out.backtracks = true;
  }
  if (out.ordinals.empty()) return std::nullopt;
  return out;
}

// The crossings recomputed as `recompute_route_crossings` does, each wire
// whose list changes first handed to `keep`.
template <class Keep>
void recompute_crossings_keeping(std::span<const doc::RouteId> ids,
                                 std::unordered_map<doc::RouteId, RouteGeometry>& geometry, Keep&& keep) {
  std::vector<std::vector<presentation::Crossing>> lists = route_crossing_lists(ids, geometry);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto found = geometry.find(ids[i]);
    if (found == geometry.end() || found->second.crossings == lists[i]) continue;
    keep(ids[i]);
    geometry.find(ids[i])->second.crossings = std::move(lists[i]);
  }
}

doc::GridPoint moved(doc::GridPoint p, doc::GridVec by) {
  return {base::saturating_narrow<std::int32_t>(std::int64_t{p.x} + by.x),
          base::saturating_narrow<std::int32_t>(std::int64_t{p.y} + by.y)};
}

std::vector<doc::Waypoint> moved(std::span<const doc::Waypoint> corners, doc::GridVec by) {
  std::vector<doc::Waypoint> out(corners.begin(), corners.end());
  for (doc::Waypoint& w : out) w.pos = moved(w.pos, by);
  return out;
}

// The scope's wires, ascending, with their records: looked up once.
struct ScopeWires {
  std::vector<doc::RouteId> ids;
  std::vector<const doc::Route*> records;  // per id
};

ScopeWires scope_wires(const ScopeView& d) {
  ScopeWires out;
  for (const auto& [id, route] : d.scope_routes()) {
    out.ids.push_back(id);
    out.records.push_back(route);
  }
  return out;
}

// The scope's wires whose two ends both have anchors, in order, with their
// records.
struct Anchored {
  std::vector<AnchoredRoute> wires;
  std::vector<const doc::Route*> records;  // per wire
  const doc::Route& record(const AnchoredRoute& a) const { return *records[static_cast<std::size_t>(&a - wires.data())]; }
};

Anchored anchored_routes(const ScopeWires& scope, const PinAnchorTable& anchors) {
  Anchored out;
  out.wires.reserve(scope.ids.size());
  out.records.reserve(scope.ids.size());
  for (std::size_t i = 0; i < scope.ids.size(); ++i) {
    const doc::Route* route = scope.records[i];
    const std::optional<geom::Pos2> from = anchors.find(route->from);
    const std::optional<geom::Pos2> to = anchors.find(route->to);
    if (!from || !to) continue;
    out.wires.push_back({*from, scope.ids[i], *to});
    out.records.push_back(route);
  }
  return out;
}

// The lattice points of the solve: both anchor cells of every anchored
// wire, then the stored corners of every wire that has some, each corner
// `kept` asks about placed where `place` puts it.
template <class Kept, class Place>
std::vector<router::Point> solve_points(const std::vector<AnchoredRoute>& anchored, const ScopeWires& scope,
                                        Kept&& kept, Place&& place) {
  std::vector<router::Point> points;
  // At most every corner: counted first, which spares growing the list
  // over a sheet's worth of corners.
  std::size_t most = 2 * anchored.size();
  for (const doc::Route* route : scope.records) most += route->waypoints.size();
  points.reserve(most);
  for (const AnchoredRoute& a : anchored) {
    const Anchors cells = cell_anchors(a);
    points.push_back(to_router(cells.start));
    points.push_back(to_router(cells.end));
  }
  for (std::size_t k = 0; k < scope.ids.size(); ++k) {
    const doc::RouteId id = scope.ids[k];
    const doc::Route* route = scope.records[k];
    if (route->waypoints.empty()) continue;
    for (std::size_t i = 0; i < route->waypoints.size(); ++i)
      if (kept(id, i)) points.push_back(to_router(place(*route, route->waypoints[i].pos)));
  }
  return points;
}

// The elbows of the L paths that legs from an end off the lattice take.
// Where a wire's end is no lattice node (it stands on a shape, or too near
// one), the leg between it and the next corner takes the router's plain L
// path, and its elbow becomes a stored corner. A refresh searches the leg
// after it from that corner, which is a node of its lattice, as every
// stored corner is: the elbow is made a node of the solve's lattice too, so
// that the solve lays that leg as the refresh then lays it. Only the wires
// `asked` may be laid again.
template <class Asked, class IsNode, class Kept, class Place>
std::vector<router::Point> off_lattice_elbows(const Anchored& anchored, Asked&& asked, IsNode&& is_node, Kept&& kept,
                                              Place&& place) {
  std::vector<router::Point> out;
  for (const AnchoredRoute& a : anchored.wires) {
    if (!asked(a)) continue;
    const Anchors cells = cell_anchors(a);
    const bool start = !is_node(to_router(cells.start));
    const bool end = !is_node(to_router(cells.end));
    if (!start && !end) continue;
    const doc::Route& route = anchored.record(a);
    std::optional<doc::GridPoint> first;
    std::optional<doc::GridPoint> last;
    for (std::size_t i = 0; i < route.waypoints.size(); ++i) {
      if (!kept(a.route, i)) continue;
      last = place(route, route.waypoints[i].pos);
      if (!first) first = last;
    }
    if (start) out.push_back(router::point(first.value_or(cells.end).x, cells.start.y));
    if (end) out.push_back(router::point(cells.end.x, last.value_or(cells.start).y));
  }
  return out;
}

// How many times a solve lays its wires at most: a leg the router finds no
// path for takes the plain L path, whose elbow, stored as a corner, is a
// node of the refresh's lattice but none of the solve's. A refresh then
// searches the legs beside it on a lattice the solve did not lay them on,
// so the solve makes such elbows nodes and lays its wires once more.
constexpr int LAYING_PASSES = 3;

// Whether a point is among the points a lattice was built over: sorted on
// the first ask, which most passes never make, and then found by halves (a
// lattice past its node budget has no node, so a long wire asks of every
// corner).
class AskedPoints {
 public:
  explicit AskedPoints(const std::vector<router::Point>& points) : points_(points) {}

  bool contains(router::Point p) {
    if (!sorted_) {
      sorted_.emplace(points_);
      std::ranges::sort(*sorted_);
    }
    return std::ranges::binary_search(*sorted_, p);
  }

 private:
  const std::vector<router::Point>& points_;
  std::optional<std::vector<router::Point>> sorted_;
};

// The corners of a wire just laid that are no node of the lattice it was
// laid on and were not asked for (a point asked for and still no node
// stands where the lattice has none, and asking again changes nothing).
template <class IsNode>
void add_unplaced_corners(std::span<const doc::Waypoint> corners, IsNode&& is_node, AskedPoints& asked,
                          std::vector<router::Point>& out) {
  for (const doc::Waypoint& w : corners) {
    const router::Point p = to_router(w.pos);
    if (!is_node(p) && !asked.contains(p)) out.push_back(p);
  }
}

// Sorts the points and drops repeats. The router crosses each point with
// zero-cost channels, to which a repeat adds nothing: it answers the same
// over the points once each (a paste of many wires between two pins
// repeats their two anchors once per wire).
void once_each(std::vector<router::Point>& points) { router::sort_once_each(points); }

// Adds the unplaced corners to the solve's points, once each and in an
// order that depends on them alone; whether there were any.
bool ask_for(std::vector<router::Point>& unplaced, std::vector<router::Point>& points) {
  if (unplaced.empty()) return false;
  once_each(unplaced);
  points.insert(points.end(), unplaced.begin(), unplaced.end());
  return true;
}

// Whether a drawn wire can keep its geometry: a kept wire stores the
// corners it is drawn with, so it must be one the refresh lays through
// them as they stand (a leg the moved shapes now hug would be sent to the
// router and drawn elsewhere).
template <class Router>
bool still_fits(const RouteGeometry& g, const AnchoredRoute& a, const Router& router, bool ripped,
                const Obstacles& obstacles) {
  return same_anchors(g, a) && !any_edge_blocked(g, router) && !ripped &&
         lays_without_router(drawn_corners(g), obstacles);
}

router::Point corner_cell(const doc::Waypoint& w) { return to_router(w.pos); }

// Whether a wire stores the corners it is drawn with (`drawn`, anchor to
// anchor), as a settled sheet stores them.
bool stores_drawn_corners(std::span<const doc::Waypoint> stored, std::span<const router::Point> drawn) {
  return drawn.size() == stored.size() + 2 &&
         std::ranges::equal(stored, drawn.subspan(1, stored.size()), {}, corner_cell);
}

// Whether a refresh draws the wire as it is drawn (`drawn`, its corners
// anchor to anchor): through the corners it stores, which turn where the
// drawn wire turns and do not double back, on legs that lay straight. One
// that stores no corners (a sheet written by hand, or never settled) is
// laid by the router instead, over a lattice that a commit changes however
// far from the wire.
bool laid_as_drawn(const doc::Route& route, const AnchoredRoute& a, const std::vector<router::Point>& drawn,
                   const Obstacles& obstacles) {
  const std::span<const doc::Waypoint> stored = route.waypoints;
  if (stores_drawn_corners(stored, drawn)) return lays_without_router(drawn, obstacles);
  const Anchors cells = cell_anchors(a);
  std::vector<router::Point> chain;
  chain.reserve(stored.size() + 2);
  chain.push_back(to_router(cells.start));
  std::ranges::transform(stored, std::back_inserter(chain), corner_cell);
  chain.push_back(to_router(cells.end));
  return corners_of(chain) == drawn && lays_without_router(chain, obstacles) &&
         edit::backtracking_ordinals(stored, cells.start, cells.end).empty();
}

// The wires of the scope drawn as the refresh that laid the geometry laid
// them, in a scope where it laid every wire on its stored corners, no
// router asked: those that no change since reaches (their corners, anchors
// and the obstacles along their legs are as they were) and that no preview
// wrote over. Each leg of such a wire still lays straight.
class AsRefreshed {
 public:
  AsRefreshed() = default;
  AsRefreshed(const ScopeView& d, const LaidGeometry& laid) {
    const doc::DocView view = d.read();
    const doc::BlockIndex* members = view.index.scope(d.scope_key());
    if (laid.document == nullptr || !laid.straight || members == nullptr) return;
    const DocChanges changes = changed_scopes(*laid.document, view.doc);
    reached_ = reached_wires(view, *laid.document, changes, d.scope_key(), *members,
                             d.presentation.routes.geometry, laid.sites);
    rewritten_ = laid.rewritten;
    known_ = true;
  }

  bool holds(doc::RouteId id) const {
    return known_ && !std::ranges::binary_search(reached_, id) && (rewritten_ == nullptr || !rewritten_->contains(id));
  }

 private:
  bool known_ = false;
  std::vector<doc::RouteId> reached_;
  const std::unordered_set<doc::RouteId>* rewritten_ = nullptr;
};

// Whether a commit solves each anchored wire, in their order: every wire
// without a foreground, else those the gesture raised, and with them each
// wire a refresh would not lay through its corners as drawn. A preview lays
// such a wire again wherever it stands, or keeps it as drawn; the commit
// does the same in the same turn, so that the wires laid after it meet the
// same costs, and stores a kept one's corners as drawn, so that the refresh
// after it draws the wire where the preview did. A wire drawn as refreshed
// that stores its drawn corners is laid as drawn without its legs asked.
template <class Geometry>
std::vector<bool> solved_by_commit(const Foreground* foreground, const Anchored& anchored, const Geometry& geometry,
                                   const Obstacles& obstacles, const AsRefreshed& refreshed) {
  std::vector<bool> out;
  out.reserve(anchored.wires.size());
  std::vector<router::Point> drawn;
  for (const AnchoredRoute& a : anchored.wires) {
    if (foreground == nullptr || foreground->routes.contains(a.route)) {
      out.push_back(true);
      continue;
    }
    const auto it = geometry.find(a.route);
    if (it == geometry.end()) {
      out.push_back(false);
      continue;
    }
    const doc::Route& route = anchored.record(a);
    drawn_corners(it->second, drawn);
    if (refreshed.holds(a.route) && stores_drawn_corners(route.waypoints, drawn)) {
      out.push_back(false);
      continue;
    }
    out.push_back(!laid_as_drawn(route, a, drawn, obstacles));
  }
  return out;
}

// What a solve does with each wire it solves: kept with these corners
// (commit mode; none in a preview), or laid again through `working`.
struct Solve {
  const AnchoredRoute* wire;
  std::optional<std::vector<doc::Waypoint>> kept;
  std::vector<doc::Waypoint> working;
};

// `lay_route` on either kind of router.
bool lay_on(std::span<const doc::Waypoint> waypoints, RouteGeometry& g, Anchors cells, const Obstacles& obstacles,
            router::ClosedRouter& router) {
  return lay_route(waypoints, g, cells, obstacles, &router);
}
bool lay_on(std::span<const doc::Waypoint> waypoints, RouteGeometry& g, Anchors cells, const Obstacles& obstacles,
            router::WindowRouter& router) {
  return lay_route_on_windows(waypoints, g, cells, obstacles, router);
}

// Lays a wire through its working corners on `g` as a refresh lays it
// from the corners it then stores; the corners it is drawn through, none
// when it was not laid.
template <class Router>
std::optional<std::vector<router::Point>> lay_through(std::span<const doc::Waypoint> working, RouteGeometry& g,
                                                      Anchors cells, const Obstacles& obstacles, Router& router) {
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
bool lay_again(std::span<const doc::Waypoint> working, RouteGeometry& g, Anchors cells, const Obstacles& obstacles,
               Router& router) {
  const std::optional<std::vector<router::Point>> drawn = lay_through(working, g, cells, obstacles, router);
  if (!drawn) return false;
  const std::size_t was = legs_inside(*drawn, obstacles);
  if (was == 0) return true;
  const std::vector<router::Point> around = around_obstacles(*drawn, obstacles);
  std::vector<doc::Waypoint> tried;
  tried.reserve(around.size());
  for (std::size_t i = 1; i + 1 < around.size(); ++i) {
    const doc::GridPoint at = to_grid(around[i]);
    const bool locked = std::ranges::any_of(working, [&](const doc::Waypoint& w) { return w.locked && w.pos == at; });
    tried.push_back({at, locked});
  }
  RouteGeometry again = g;
  if (const auto drawn_again = lay_through(tried, again, cells, obstacles, router);
      drawn_again && legs_inside(*drawn_again, obstacles) < was)
    g = std::move(again);
  return true;
}

}  // namespace

std::vector<edit::SolvedRoute> route_update_closed(const ScopeView& view, std::span<const doc::RouteId> ripup,
                                                  const PositionOverrides& overrides, const RidingMotion* preview,
                                                  const Foreground* foreground,
                                                  std::vector<doc::RouteId>& resolved_routes) {
  const ScopeWires scope = scope_wires(view);
  const std::vector<doc::RouteId>& ids = scope.ids;
  trace::Span whole(trace::Level::Info, ROUTING_TARGET, "route_update_closed",
                    {{"routes", ids.size()}, {"ripup", ripup.size()}});
  const doc::Document& doc = view.read().doc;

  std::vector<ShapeItem> shapes = view.routing_shapes();
  const PinAnchors listed = shape_pin_anchors(shapes, overrides);
  const Anchored anchored_wires = anchored_routes(scope, PinAnchorTable(listed));
  const std::vector<AnchoredRoute>& anchored = anchored_wires.wires;

  std::unordered_map<doc::RouteId, Exclusion> exclusions;
  if (preview != nullptr) {
    for (const AnchoredRoute& a : anchored)
      if (auto entry = exclusion_of(anchored_wires.record(a), cell_anchors(a), *preview))
        exclusions.emplace(a.route, std::move(*entry));
  }
  static const Exclusion none;
  const auto exclusion = [&](doc::RouteId id) -> const Exclusion& {
    const auto it = exclusions.find(id);
    return it == exclusions.end() ? none : it->second;
  };
  const auto rides_whole = [&](const doc::Route& route) {
    return preview != nullptr && preview->rides(route.from) && preview->rides(route.to);
  };

  const auto kept_corner = [&](doc::RouteId id, std::size_t i) { return !exclusion(id).ordinals.contains(i); };
  const auto placed = [&](const doc::Route& route, doc::GridPoint p) {
    return rides_whole(route) ? moved(p, preview->delta) : p;
  };
  std::vector<router::Point> points = solve_points(anchored, scope, kept_corner, placed);
  // Both modes ask of a kept wire what the refresh after a commit asks.
  const Obstacles obstacles(shape::obstacle_rects_overridden(shapes, overrides.rects));
  auto& geometry = view.presentation.routes.geometry;
  // A preview may lay any wire again.
  const std::vector<bool> commit_solves =
      preview == nullptr ? solved_by_commit(foreground, anchored_wires, geometry, obstacles, AsRefreshed{})
                         : std::vector<bool>{};
  const auto solved = [&](const AnchoredRoute& a) {
    return preview != nullptr || commit_solves[static_cast<std::size_t>(&a - anchored.data())];
  };

  // The thread's router, rebuilt in the memory of the last: frames come
  // one after another, each as large as the one before.
  std::optional<KeptRouter> built;
  const auto build = [&] {
    built.reset();
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_build", {{"seeds", points.size()}});
    router::RouterNGBuilder& inputs = KeptRouter::spare_inputs();
    router_inputs(inputs, shapes, std::nullopt, overrides, points, &listed);
    built.emplace(std::move(inputs));
  };
  // Without an anchored wire nothing is laid, and no router is built (a
  // block of many pins dragged alone).
  const bool lays = !anchored.empty();
  if (lays) build();
  const auto is_node = [&](router::Point p) { return (*built)->lattice().node_of(p).has_value(); };
  // A lattice past its node budget has no node, and one built over more
  // points (elbows, corners asked for) is past it too and answers every leg
  // as this one does: the wires are laid once, on this router (a wire of a
  // million corners).
  const bool once = lays && (*built)->lattice().over_budget;
  if (!once) {
    const std::vector<router::Point> elbows = off_lattice_elbows(anchored_wires, solved, is_node, kept_corner, placed);
    if (!elbows.empty()) {
      points.insert(points.end(), elbows.begin(), elbows.end());
      build();
    }
  }
  const auto ripped = [&](doc::RouteId id) { return std::find(ripup.begin(), ripup.end(), id) != ripup.end(); };
  const auto keeps = [&](const RouteGeometry& g, const AnchoredRoute& a) {
    return still_fits(g, a, **built, ripped(a.route), obstacles);
  };

  std::vector<Solve> solves;
  std::vector<edit::SolvedRoute> out;
  std::vector<doc::RouteId> resolved;
  // A preview keeps what it writes over, so that the next refresh for this
  // document puts it back; any other write leaves nothing to reuse.
  presentation::Presentation::Overwritten* overwritten = nullptr;
  if (preview == nullptr) {
    view.presentation.routes.laid.reset();
    view.presentation.routes.overwritten.reset();
    view.presentation.routes.frame.reset();
  } else {
    auto& kept = view.presentation.routes.overwritten;
    if (view.presentation.routes.stamp == doc.stamp()) {
      kept.emplace(presentation::Presentation::Overwritten{doc.stamp(), {}, {}});
    } else if (view.presentation.routes.stamp || !kept || kept->stamp != doc.stamp()) {
      kept.reset();
    }
    if (kept) overwritten = &*kept;
  }
  const auto keep = [&](doc::RouteId id) {
    if (overwritten != nullptr) overwritten->keep(id, geometry);
  };
  // The geometry as it stood before the first pass wrote it, put back
  // before another pass.
  std::unordered_map<doc::RouteId, std::optional<RouteGeometry>> before_passes;
  const auto touch = [&](doc::RouteId id) {
    if (before_passes.contains(id)) return;
    const auto it = geometry.find(id);
    before_passes.emplace(id, it == geometry.end() ? std::nullopt : std::optional<RouteGeometry>(it->second));
  };
  for (int pass = 1; lays; ++pass) {
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_route_loop");
    router::ClosedRouter& router = **built;
    Weigher weigher;
    const auto weigh = [&](const RouteGeometry& g) { weigher.weigh(g, router); };
    solves.clear();
    out.clear();
    resolved.clear();
    if (preview == nullptr && foreground != nullptr) {
      for (const AnchoredRoute& a : anchored) {
        if (solved(a)) continue;
        if (const auto it = geometry.find(a.route); it != geometry.end()) weigh(it->second);
      }
    }
    // Every kept wire weighs on the router before any wire is laid again,
    // so that a preview and the commit after it lay each wire on the same
    // costs whatever the ids of the wires kept around it.
    for (const AnchoredRoute& a : anchored) {
      if (!solved(a)) continue;
      const doc::Route* route = &anchored_wires.record(a);
      // An entry the first lookup creates did not stand before the frame.
      if (!geometry.contains(a.route)) {
        keep(a.route);
        touch(a.route);
      }
      RouteGeometry& g = geometry[a.route];
      if (preview == nullptr) {
        const Anchors cells = cell_anchors(a);
        const std::vector<std::size_t> spikes = edit::backtracking_ordinals(route->waypoints, cells.start, cells.end);
        if (spikes.empty() && keeps(g, a)) {
          std::vector<doc::Waypoint> corners = promote_corners_to_waypoints(route->waypoints, g);
          weigh(g);
          solves.push_back({&a, std::move(corners), {}});
        } else {
          solves.push_back({&a, std::nullopt, spikes.empty() ? route->waypoints : without(route->waypoints, spikes)});
        }
        continue;
      }
      const Exclusion& left_out = exclusion(a.route);
      if (!left_out.backtracks && keeps(g, a)) {
        weigh(g);
        continue;
      }
      // The corners the commit of the same gesture lays the wire through:
      // carried along by the drag, or without its stale approach.
      solves.push_back({&a, std::nullopt,
                        rides_whole(*route) ? moved(route->waypoints, preview->delta)
                                            : without(route->waypoints, left_out.ordinals)});
    }
    std::vector<router::Point> unplaced;
    AskedPoints asked(points);
    for (Solve& solve : solves) {
      const doc::RouteId id = solve.wire->route;
      if (solve.kept) {
        out.emplace_back(id, std::move(*solve.kept));
        continue;
      }
      // Looked up again: the first loop may have inserted since.
      keep(id);
      touch(id);
      RouteGeometry& g = geometry[id];
      const bool laid = lay_again(solve.working, g, cell_anchors(*solve.wire), obstacles, router);
      if (preview != nullptr) resolved.push_back(id);
      if (!laid) continue;
      // Stored as drawn: where the legs found double back, a corner may
      // stand in the middle of a run, which a refresh would drop.
      std::vector<doc::Waypoint> corners = promote_corners_to_waypoints(solve.working, g);
      if (!once) add_unplaced_corners(corners, is_node, asked, unplaced);
      if (preview == nullptr) out.emplace_back(id, std::move(corners));
    }
    if (pass == LAYING_PASSES || once || !ask_for(unplaced, points)) break;
    for (auto& [id, was] : before_passes) {
      if (was) {
        geometry[id] = std::move(*was);
      } else {
        geometry.erase(id);
      }
    }
    before_passes.clear();
    build();
  }
  {
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_crossings");
    if (overwritten == nullptr) {
      recompute_route_crossings(ids, geometry);
    } else {
      recompute_crossings_keeping(ids, geometry, keep);
    }
  }
  if (preview == nullptr) return out;
  view.presentation.routes.stamp.reset();
  resolved_routes = std::move(resolved);
  return {};
}

namespace {

// `solve_for_commit`; `spent`, when given, is the foreground itself, emptied
// once read so that its wires' list is gone before the router is built.
std::vector<edit::SolvedRoute> solve_committed(const ScopeView& drawing, const Foreground* foreground,
                                               Foreground* spent, const LaidGeometry* laid) {
  const ScopeWires scope = scope_wires(drawing);
  // A scope without wires has none to solve: a paste of bare blocks lists
  // no routing shapes either.
  if (scope.ids.empty()) return {};
  trace::Span whole(trace::Level::Info, ROUTING_TARGET, "route_update_closed",
                    {{"routes", scope.ids.size()}, {"ripup", std::size_t{0}}});
  const PositionOverrides none{};

  std::vector<ShapeItem> shapes = drawing.routing_shapes();
  const PinAnchors listed = shape_pin_anchors(shapes, none);
  const Anchored anchored_wires = anchored_routes(scope, PinAnchorTable(listed));
  const std::vector<AnchoredRoute>& anchored = anchored_wires.wires;
  const auto every_corner = [](doc::RouteId, std::size_t) { return true; };
  const auto in_place = [](const doc::Route&, doc::GridPoint p) { return p; };
  std::vector<router::Point> points = solve_points(anchored, scope, every_corner, in_place);
  once_each(points);
  const Obstacles obstacles(shape::obstacle_rects_overridden(shapes, none.rects));
  const auto& geometry = drawing.presentation.routes.geometry;
  const std::vector<bool> commit_solves =
      solved_by_commit(foreground, anchored_wires, geometry, obstacles,
                       foreground != nullptr && laid != nullptr ? AsRefreshed(drawing, *laid) : AsRefreshed{});
  const std::size_t raised =
      foreground == nullptr ? anchored.size() : std::min(anchored.size(), foreground->routes.size());
  if (spent != nullptr) {
    *spent = Foreground{};
    foreground = nullptr;
  }
  const auto solved_here = [&](const AnchoredRoute& a) {
    return commit_solves[static_cast<std::size_t>(&a - anchored.data())];
  };
  // No wire to solve: a commit of bare blocks (a big paste, say) builds no
  // router over the whole sheet.
  if (std::ranges::find(commit_solves, true) == commit_solves.end()) return {};
  // A commit solves a few wires of the scope: on a big sheet each leg is
  // searched on a window of the lattice around it, which answers as the
  // whole would; a small sheet's whole lattice costs less.
  std::optional<router::WindowRouter> windows;
  std::optional<KeptRouter> kept;
  const auto build = [&] {
    if (windows) std::move(*windows).return_inputs(KeptRouter::spare_inputs());
    windows.reset();
    kept.reset();
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_build", {{"seeds", points.size()}});
    router::RouterNGBuilder& inputs = KeptRouter::spare_inputs();
    router_inputs(inputs, shapes, std::nullopt, none, points, &listed);
    if (inputs.blocks.size() >= router::WINDOWS_FROM_BLOCKS) {
      windows.emplace(std::move(inputs));
    } else {
      kept.emplace(std::move(inputs));
    }
  };
  build();
  const auto is_node = [&](router::Point p) {
    return kept ? (*kept)->lattice().node_of(p).has_value() : windows->is_node(p);
  };
  // Laid once past the node budget, as a preview is.
  const bool once = kept ? (*kept)->lattice().over_budget : windows->over_budget();
  if (!once) {
    const std::vector<router::Point> elbows =
        off_lattice_elbows(anchored_wires, solved_here, is_node, every_corner, in_place);
    if (!elbows.empty()) {
      points.insert(points.end(), elbows.begin(), elbows.end());
      once_each(points);
      build();
    }
  }

  static const RouteGeometry undrawn{};
  const auto drawn = [&](doc::RouteId id) -> const RouteGeometry& {
    const auto it = geometry.find(id);
    return it == geometry.end() ? undrawn : it->second;
  };

  std::vector<router::Point> unplaced;
  const auto solve_wires = [&](auto& router) {
    // Kept wires go straight into the answer; the others hold their place
    // in it until every kept one is weighed and they are laid, in order.
    // (A paste raises every wire it lands: one list, not two.)
    std::vector<edit::SolvedRoute> out;
    // A wire to lay: its working corners wait in its place in the answer.
    struct Pending {
      std::size_t at;
      const AnchoredRoute* wire;
    };
    std::vector<Pending> pending;
    out.reserve(raised);
    pending.reserve(raised);
    Weigher weigher;
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_route_loop");
    for (const AnchoredRoute& a : anchored) {
      if (solved_here(a)) continue;
      if (const auto it = geometry.find(a.route); it != geometry.end()) weigher.weigh(it->second, router);
    }
    for (const AnchoredRoute& a : anchored) {
      if (!solved_here(a)) continue;
      const doc::Route* route = &anchored_wires.record(a);
      const RouteGeometry& g = drawn(a.route);
      const Anchors cells = cell_anchors(a);
      const std::vector<std::size_t> spikes = edit::backtracking_ordinals(route->waypoints, cells.start, cells.end);
      if (spikes.empty() && still_fits(g, a, router, false, obstacles)) {
        // Weighed as drawn from the corners it stores, as a refresh will.
        RouteGeometry stored = g;
        std::vector<doc::Waypoint> corners = promote_corners_to_waypoints(route->waypoints, stored);
        weigher.weigh(stored, router);
        out.emplace_back(a.route, std::move(corners));
      } else {
        pending.push_back({out.size(), &a});
        out.emplace_back(a.route, spikes.empty() ? route->waypoints : without(route->waypoints, spikes));
      }
    }
    std::vector<std::size_t> unlaid;
    AskedPoints asked(points);
    for (const Pending& p : pending) {
      // Laying overwrites every part of the geometry the answer reads.
      RouteGeometry g;
      std::vector<doc::Waypoint>& corners = out[p.at].second;
      if (lay_again(corners, g, cell_anchors(*p.wire), obstacles, router)) {
        corners = promote_corners_to_waypoints(corners, g);
        if (!once) add_unplaced_corners(corners, is_node, asked, unplaced);
      } else {
        unlaid.push_back(p.at);
      }
    }
    // A wire that could not be laid has no answer (`unlaid` ascends).
    std::size_t kept_so_far = 0;
    for (std::size_t read = 0, next = 0; read < out.size(); ++read) {
      if (next < unlaid.size() && unlaid[next] == read) {
        ++next;
        continue;
      }
      if (kept_so_far != read) out[kept_so_far] = std::move(out[read]);
      ++kept_so_far;
    }
    out.resize(kept_so_far);
    return out;
  };
  for (int pass = 1;; ++pass) {
    unplaced.clear();
    std::vector<edit::SolvedRoute> out = kept ? solve_wires(**kept) : solve_wires(*windows);
    if (pass == LAYING_PASSES || once || !ask_for(unplaced, points)) {
      if (windows) std::move(*windows).return_inputs(KeptRouter::spare_inputs());
      return out;
    }
    build();
  }
}

}  // namespace

std::vector<edit::SolvedRoute> solve_for_commit(const ScopeView& drawing, const Foreground* foreground,
                                                const LaidGeometry* laid) {
  return solve_committed(drawing, foreground, nullptr, laid);
}

std::vector<edit::SolvedRoute> solve_for_commit(const ScopeView& drawing, Foreground&& foreground,
                                                const LaidGeometry* laid) {
  return solve_committed(drawing, &foreground, &foreground, laid);
}

std::optional<LaidGeometry> laid_geometry(const presentation::Presentation& presentation, doc::BlockId scope) {
  const auto& routes = presentation.routes;
  if (!routes.laid) return std::nullopt;
  const doc::DocStamp stamp = routes.laid->stamp();
  LaidGeometry out{.document = &*routes.laid, .straight = routes.straight.contains(scope)};
  if (routes.stamp != stamp) {
    // Previews of that document wrote over some wires, each kept first.
    if (routes.stamp || !routes.overwritten || routes.overwritten->stamp != stamp) return std::nullopt;
    out.rewritten = &routes.overwritten->seen;
  }
  if (routes.sites && routes.sites->stamp == stamp) out.sites = &*routes.sites;
  return out;
}

}  // namespace quernel::editor::widget
