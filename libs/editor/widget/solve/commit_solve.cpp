// The commit's re-solve, apart from the drawing's presentation: on a big
// sheet each leg is searched on windows of the lattice.

#include "editor/widget/solve/commit_solve.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "editor/edit/backtrack.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/solve/commit_on_base.h"
#include "editor/widget/solve/commit_wires.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/frame_base.h"
#include "editor/widget/solve/off_lattice.h"
#include "editor/widget/solve/solve_router.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/solve/wire_laying.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/pin_anchor_table.h"
#include "editor/widget/wires/position_overrides.h"
#include "editor/widget/wires/wire_weigher.h"
#include "router/builder.h"
#include "trace/trace.h"

namespace quernel::editor::widget {

using presentation::RouteGeometry;

namespace {

// `solve_for_commit`; `spent`, when given, is the foreground itself, emptied
// once read so that its wires' list is gone before the router is built.
std::vector<edit::SolvedRoute> solve_committed(const ScopeView& drawing, const Foreground* foreground,
                                               Foreground* spent, const LaidGeometry* laid) {
  // A gesture that moved blocks and the wires on their pins, over the base
  // a drag's frames or a commit before left, or one made for it.
  if (foreground != nullptr && laid != nullptr)
    if (std::optional<std::vector<edit::SolvedRoute>> on_base = solve_commit_on_base(drawing, *foreground, *laid))
      return std::move(*on_base);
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
  const bool known = foreground != nullptr && laid != nullptr && laid->document != nullptr;
  const std::vector<bool> commit_solves = solved_by_commit(
      foreground, anchored_wires, geometry, obstacles, known ? AsRefreshed(drawing, *laid) : AsRefreshed{},
      known ? KeptDeferred(*laid, [&] { return commit_changes(drawing, *laid->document); }) : KeptDeferred{});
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
  SolveRouter lattice;
  const auto build = [&] {
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_build", {{"seeds", points.size()}});
    lattice.build([&](router::RouterNGBuilder& inputs) {
      router_inputs(inputs, shapes, std::nullopt, none, points, &listed);
    });
  };
  build();
  const auto is_node = [&](router::Point p) { return lattice.is_node(p); };
  // Laid once past the node budget, as a preview is.
  const bool once = lattice.over_budget();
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
    std::vector<edit::SolvedRoute> out = lattice.visit(solve_wires);
    if (pass == LAYING_PASSES || once || !ask_for(unplaced, points)) return out;
    build();
  }
}

// The base the solves after the commit take over, made anew where the
// answers call for one.
void rebase(const ScopeView& drawing, const LaidGeometry* laid, std::span<const edit::SolvedRoute> answers) {
  if (laid == nullptr || laid->document == nullptr || (laid->rewritten != nullptr && !laid->rewritten->empty())) return;
  rebase_after_commit(drawing, *laid->document, answers);
}

}  // namespace

std::vector<edit::SolvedRoute> solve_for_commit(const ScopeView& drawing, const Foreground* foreground,
                                                const LaidGeometry* laid) {
  std::vector<edit::SolvedRoute> out = solve_committed(drawing, foreground, nullptr, laid);
  if (foreground != nullptr) rebase(drawing, laid, out);
  return out;
}

std::vector<edit::SolvedRoute> solve_for_commit(const ScopeView& drawing, Foreground&& foreground,
                                                const LaidGeometry* laid) {
  std::vector<edit::SolvedRoute> out = solve_committed(drawing, &foreground, &foreground, laid);
  rebase(drawing, laid, out);
  return out;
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
  if (routes.sites && routes.sites->stamp == stamp) {
    out.sites = &*routes.sites;
    out.sites_file_scope = !routes.laid_scopes || routes.laid_scopes->contains(scope);
  }
  if (const auto it = routes.deferred.find(scope); it != routes.deferred.end() && !it->second.wires.empty())
    out.deferral = &it->second;
  return out;
}

}  // namespace quernel::editor::widget
