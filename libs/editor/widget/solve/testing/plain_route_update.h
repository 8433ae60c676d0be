#pragma once
// The scope's re-solve as it was first written, for tests to hold the
// faster one to: every preview frame and commit-mode solve builds the
// scope's whole lattice afresh and lays its wires on it, computing
// everything from the view; it writes the presentation as
// `route_update_closed` does.

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/edit/backtrack.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/solve/commit_wires.h"
#include "editor/widget/solve/kept_deferred.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/kept_crossings.h"
#include "editor/widget/solve/off_lattice.h"
#include "editor/widget/solve/preview_exclusion.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/solve/wire_laying.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/auto_route_crossings.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/pin_anchor_table.h"
#include "editor/widget/wires/position_overrides.h"
#include "editor/widget/wires/wire_weigher.h"
#include "router/builder.h"
#include "router/closed_router.h"

namespace quernel::editor::testing {

inline std::vector<edit::SolvedRoute> plain_route_update_closed(const widget::ScopeView& view,
                                                               std::span<const doc::RouteId> ripup,
                                                               const widget::PositionOverrides& overrides,
                                                               const widget::RidingMotion* preview,
                                                               const widget::Foreground* foreground,
                                                               std::vector<doc::RouteId>& resolved_routes) {
  using namespace widget;
  using presentation::RouteGeometry;
  const ScopeWires scope = scope_wires(view);
  const std::vector<doc::RouteId>& ids = scope.ids;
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
  // A preview may lay any wire again, but a deferred wire the solve does
  // not reach, which stays as the refresh laid it.
  const KeptDeferred deferred = kept_deferred_of(view, overrides, preview, foreground);
  const std::vector<bool> commit_solves =
      preview == nullptr ? solved_by_commit(foreground, anchored_wires, geometry, obstacles, AsRefreshed{}, deferred)
                         : std::vector<bool>{};
  const auto solved = [&](const AnchoredRoute& a) {
    return preview != nullptr || commit_solves[static_cast<std::size_t>(&a - anchored.data())];
  };

  // A fresh router over the whole lattice for each build.
  std::optional<router::ClosedRouter> built;
  const auto build = [&] {
    built.reset();
    router::RouterNGBuilder inputs;
    router_inputs(inputs, shapes, std::nullopt, overrides, points, &listed);
    built.emplace(std::move(inputs).build_closed());
  };
  // Without an anchored wire nothing is laid, and no router is built (a
  // block of many pins dragged alone).
  const bool lays = !anchored.empty();
  if (lays) build();
  const auto is_node = [&](router::Point p) { return built->lattice().node_of(p).has_value(); };
  // A lattice past its node budget has no node, and one built over more
  // points (elbows, corners asked for) is past it too and answers every leg
  // as this one does: the wires are laid once, on this router (a wire of a
  // million corners).
  const bool once = lays && built->lattice().over_budget;
  if (!once) {
    const std::vector<router::Point> elbows = off_lattice_elbows(anchored_wires, solved, is_node, kept_corner, placed);
    if (!elbows.empty()) {
      points.insert(points.end(), elbows.begin(), elbows.end());
      build();
    }
  }
  const auto ripped = [&](doc::RouteId id) { return std::find(ripup.begin(), ripup.end(), id) != ripup.end(); };
  const auto keeps = [&](const RouteGeometry& g, const AnchoredRoute& a) {
    return still_fits(g, a, *built, ripped(a.route), obstacles);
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
    router::ClosedRouter& router = *built;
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
      const bool kept_deferred = !ripped(a.route) && deferred.keeps(a.route, cell_anchors(a));
      if (kept_deferred || (!left_out.backtracks && keeps(g, a))) {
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
  if (overwritten == nullptr) {
    recompute_route_crossings(ids, geometry);
  } else {
    recompute_crossings_keeping(ids, geometry, keep);
  }
  if (preview == nullptr) return out;
  view.presentation.routes.stamp.reset();
  resolved_routes = std::move(resolved);
  return {};
}

}  // namespace quernel::editor::testing
