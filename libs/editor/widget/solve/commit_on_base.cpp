#include "editor/widget/solve/commit_on_base.h"

#include <algorithm>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>

#include "editor/edit/backtrack.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/solve/base_overlay.h"
#include "editor/widget/solve/commit_wires.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/frame_base.h"
#include "editor/widget/solve/kept_deferred.h"
#include "editor/widget/solve/off_lattice.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/solve/wire_laying.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/wire_weigher.h"
#include "router/axis_index.h"
#include "router/blocks_on_lines.h"
#include "router/window_router.h"
#include "trace/trace.h"

namespace quernel::editor::widget {

using presentation::FrameBase;
using presentation::RouteGeometry;

std::optional<std::vector<edit::SolvedRoute>> solve_commit_on_base(const ScopeView& drawing,
                                                                   const Foreground& foreground,
                                                                   const LaidGeometry& laid) {
  if (laid.document == nullptr || (laid.rewritten != nullptr && !laid.rewritten->empty())) return std::nullopt;
  const doc::Document& before = *laid.document;
  // Made by a drag's frames or a commit before; else made here where the
  // commit moved blocks, as it would be after the solve for the commits
  // after it (`rebase_after_commit`): solving on it costs less than a
  // lattice of the whole scope.
  const auto moved_blocks = [&] {
    const std::optional<ScopeChanges> changes = scope_changes(drawing.scope_key(), before, drawing.read().doc);
    return changes && !changes->blocks.empty();
  };
  const bool make = !drawing.presentation.routes.frame_base && moved_blocks();
  const std::shared_ptr<FrameBase> held = frame_base_over(drawing, before, make);
  if (!held) return std::nullopt;
  FrameBase& b = *held;
  std::optional<BaseOverlay> laid_over = overlay_of(b, drawing, {});
  if (!laid_over) return std::nullopt;
  BaseOverlay& o = *laid_over;
  learn_for_commits(b, drawing.presentation.routes.geometry);
  const std::vector<AnchoredRoute>& anchored = b.anchored.wires;
  trace::Span whole_span(trace::Level::Info, ROUTING_TARGET, "route_update_closed",
                         {{"routes", b.wires.ids.size()}, {"ripup", std::size_t{0}}});
  const auto& geometry = drawing.presentation.routes.geometry;
  const Anchored& moving = o.moving;
  const auto wire = [&](std::uint32_t i) -> const AnchoredRoute& { return o.wire(i); };
  const auto record = [&](std::uint32_t i) -> const doc::Route& { return o.record(i); };

  // The commit's own points: the changed wires' corners, and the corners
  // the base leaves out for frames of the others (a commit asks for every
  // corner).
  router::RouterNGBuilder& own = o.added;
  for (const doc::Route* route : moving.records)
    for (const doc::Waypoint& w : route->waypoints) own.points.push_back(to_router(w.pos));
  for (const doc::Route* route : o.unanchored_records)
    for (const doc::Waypoint& w : route->waypoints) own.points.push_back(to_router(w.pos));
  for (std::uint32_t i = 0; i < anchored.size(); ++i)
    if (!o.is_moving(i)) own.points.insert(own.points.end(), b.left_out.begin() + b.left_out_at[i], b.left_out.begin() + b.left_out_at[i + 1]);
  const Obstacles& obstacles = *o.obstacles;

  // Which wires the commit solves: those the gesture raised, and each wire
  // a refresh would not lay through its corners as drawn, as the base says
  // but where the moved blocks come near, and the moving wires asked anew;
  // a deferred wire the change does not reach stays as the refresh laid it.
  static const RouteGeometry undrawn{};
  const auto drawn = [&](doc::RouteId id) -> const RouteGeometry& {
    const auto it = geometry.find(id);
    return it == geometry.end() ? undrawn : it->second;
  };
  const AsRefreshed refreshed(drawing, laid);
  const KeptDeferred deferred(laid, [&] { return commit_changes(drawing, before); });
  std::vector<std::uint8_t> near(anchored.size(), 0);
  for (const std::uint32_t i : o.near) near[i] = 1;
  // Only a wire the gesture raised, a moving or near one, or one a refresh
  // would not lay as drawn can be solved: the others are not looked up.
  std::vector<std::uint8_t> asked = near;
  for (const std::uint32_t i : o.moving_places) asked[i] = 1;
  for (const doc::RouteId id : foreground.routes) {
    const auto at = std::ranges::lower_bound(b.wires.ids, id);
    if (at == b.wires.ids.end() || *at != id) continue;
    const std::uint32_t i = b.anchored_place[static_cast<std::size_t>(at - b.wires.ids.begin())];
    if (i != FrameBase::NOT_ANCHORED) asked[i] = 1;
  }
  std::vector<std::uint32_t> solved;
  std::vector<router::Point> corners;
  for (std::uint32_t i = 0; i < anchored.size(); ++i) {
    if (!asked[i] && b.laid_as_drawn[i]) continue;
    const doc::RouteId id = anchored[i].route;
    if (foreground.routes.contains(id)) {
      solved.push_back(i);
      continue;
    }
    const auto it = geometry.find(id);
    if (it == geometry.end()) continue;
    if (!o.is_moving(i) && deferred.keeps(id, cell_anchors(anchored[i]))) continue;
    if (!o.is_moving(i) && !near[i]) {
      if (!(refreshed.holds(id) && b.stores_drawn[i]) && !b.laid_as_drawn[i]) solved.push_back(i);
      continue;
    }
    drawn_corners(it->second, corners);
    if (refreshed.holds(id) && stores_drawn_corners(record(i).waypoints, corners)) continue;
    if (!laid_as_drawn(record(i), wire(i), corners, obstacles)) solved.push_back(i);
  }
  // No wire to solve: nothing to build.
  if (solved.empty()) return std::vector<edit::SolvedRoute>{};

  // Each solved wire that keeps its drawn geometry (no spike, and it still
  // fits) answers with its drawn corners. One the base weighs as drawn (not
  // moving, and drawn) weighs there still: an as-built sheet's first commit
  // stores the drawn corners of nearly every wire, and weighs none of them
  // again. Where the base keeps a wire away from the moved blocks, it fits.
  std::vector<std::uint8_t> keeps_drawn(solved.size(), 0);
  std::vector<bool> masked(anchored.size(), false);
  for (std::size_t j = 0; j < solved.size(); ++j) {
    const std::uint32_t i = solved[j];
    const bool on_base = !o.is_moving(i) && b.drawn[i];
    if (on_base && !near[i] && b.keeps[i]) {
      keeps_drawn[j] = 1;
      continue;
    }
    const Anchors cells = cell_anchors(wire(i));
    keeps_drawn[j] = edit::backtracking_ordinals(record(i).waypoints, cells.start, cells.end).empty() &&
                     still_fits(drawn(wire(i).route), wire(i), o, false, obstacles);
    masked[i] = !on_base || !keeps_drawn[j];
  }

  // The router: the base's lattice, the commit's own shapes, seeds and
  // points, and the drawn costs of the wires it does not lay again.
  std::optional<router::WindowRouter> router;
  const auto build = [&] { build_on_base(router, o, masked); };
  build();
  const auto is_node = [&](router::Point p) { return router->is_node(p); };
  // Laid once past the node budget, as a preview is.
  const bool once = router->over_budget();
  const auto every_corner = [](doc::RouteId, std::size_t) { return true; };
  const auto in_place = [](const doc::Route&, doc::GridPoint p) { return p; };
  if (!once) {
    std::vector<router::Point> elbows;
    for (const std::uint32_t i : solved) {
      if (o.is_moving(i)) {
        off_lattice_elbows_of(moving, wire(i), is_node, every_corner, in_place, elbows);
      } else {
        off_lattice_elbows_of(b.anchored, wire(i), is_node, every_corner, in_place, elbows);
      }
    }
    if (!elbows.empty()) {
      own.points.insert(own.points.end(), elbows.begin(), elbows.end());
      build();
    }
  }

  // Whether a point is among those the lattice was built over.
  AmongPoints among_points(sorted_points(b), o.removed.points, own.points);
  std::vector<router::Point> unplaced;
  for (int pass = 1;; ++pass) {
    unplaced.clear();
    std::vector<edit::SolvedRoute> out;
    {
      trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_route_loop");
      // A wire to lay: its working corners wait in its place in the answer.
      struct Pending {
        std::size_t at;
        std::uint32_t wire;
      };
      std::vector<Pending> pending;
      out.reserve(solved.size());
      Weigher weigher;
      for (std::size_t j = 0; j < solved.size(); ++j) {
        const std::uint32_t i = solved[j];
        const doc::Route& route = record(i);
        const AnchoredRoute& a = wire(i);
        const RouteGeometry& g = drawn(a.route);
        if (keeps_drawn[j]) {
          if (!masked[i]) {
            out.emplace_back(a.route, drawn_corner_waypoints(route.waypoints, g));
            continue;
          }
          // Weighed as drawn from the corners it stores, as a refresh will.
          RouteGeometry stored = g;
          std::vector<doc::Waypoint> kept = promote_corners_to_waypoints(route.waypoints, stored);
          weigher.weigh(stored, *router);
          out.emplace_back(a.route, std::move(kept));
        } else {
          const Anchors cells = cell_anchors(a);
          const std::vector<std::size_t> spikes = edit::backtracking_ordinals(route.waypoints, cells.start, cells.end);
          pending.push_back({out.size(), i});
          out.emplace_back(a.route, spikes.empty() ? route.waypoints : without(route.waypoints, spikes));
        }
      }
      std::vector<std::size_t> unlaid;
      for (const Pending& p : pending) {
        // Laying overwrites every part of the geometry the answer reads.
        RouteGeometry g;
        std::vector<doc::Waypoint>& laid_corners = out[p.at].second;
        if (lay_again(laid_corners, g, cell_anchors(wire(p.wire)), obstacles, *router)) {
          laid_corners = promote_corners_to_waypoints(laid_corners, g);
          if (once) continue;
          for (const doc::Waypoint& w : laid_corners) {
            const router::Point q = to_router(w.pos);
            if (!router->is_node(q) && !among_points(q)) unplaced.push_back(q);
          }
        } else {
          unlaid.push_back(p.at);
        }
      }
      // A wire that could not be laid has no answer (`unlaid` ascends).
      std::size_t kept_so_far = 0;
      for (std::size_t at = 0, next = 0; at < out.size(); ++at) {
        if (next < unlaid.size() && unlaid[next] == at) {
          ++next;
          continue;
        }
        if (kept_so_far != at) out[kept_so_far] = std::move(out[at]);
        ++kept_so_far;
      }
      out.resize(kept_so_far);
    }
    if (pass == LAYING_PASSES || once || !ask_for(unplaced, own.points)) return out;
    build();
  }
}

}  // namespace quernel::editor::widget
