/*
 * Lays every wire of a document into the presentation's route geometry, one scope at a time. For
 * each scope, materialize_scope anchors the scope's wires at their pins' cells and builds its
 * obstacles. It then lays each anchored wire from its stored corners without a router, hands the
 * rest to route_deferred on one router for the scope, and recomputes crossings for all the scope's
 * wires. materialize_scopes records each scope's outcome in routes.deferred and routes.straight.
 * materialize_document first purges geometry of vanished routes, then clears both records before
 * laying every scope that owns a route.
 */
#include "editor/widget/lay/materialize_document.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "editor/edit/create.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/wires/anchors.h"
#include "editor/widget/wires/auto_route_crossings.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/kept_router.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/wire_detour.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/view/wire_ends.h"
#include "router/cost.h"
#include "trace/trace.h"

namespace quernel::editor::widget {
namespace {

using trace::Level;

// Keeps the order of `ids` and reads `ends` by the same index, so each entry of wire_end_cells
// must match its id. A wire missing either anchor is dropped here; materialize_scope later reports
// it as loose.
std::vector<AnchoredWire> anchored_routes(const ScopeView& d, const std::vector<doc::RouteId>& ids) {
  trace::Span span(Level::Info, ROUTING_TARGET, "anchors", {{"routes", ids.size()}});
  const std::vector<WireEndCells> ends = wire_end_cells(d, ids);
  std::vector<AnchoredWire> out;
  out.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (const std::optional<Anchors> cells = ends[i].both()) out.push_back({ids[i], *cells});
  return out;
}

Obstacles scope_obstacles(const ScopeView& d) {
  trace::Span span(Level::Info, ROUTING_TARGET, "obstacles");
  // The override list is empty, so the obstacles are the scope's routing shapes exactly as they
  // stand.
  return Obstacles(shape::obstacle_rects_overridden(d.routing_shapes(), {}));
}

// Lays each wire from its stored corners where every leg is straight and
// free; answers the wires that need a router, in the same order.
std::vector<AnchoredWire> straighten(const ScopeView& d, const std::vector<AnchoredWire>& anchored,
                                     const Obstacles& obstacles) {
  trace::Span span(Level::Info, ROUTING_TARGET, "straighten", {{"routes", anchored.size()}});
  const doc::Document& doc = d.read().doc;
  std::vector<AnchoredWire> deferred;
  for (const AnchoredWire& a : anchored) {
    const doc::Route* route = doc.route(a.id);
    // A route the document no longer holds is neither laid nor deferred.
    if (route == nullptr) continue;
    // Indexing creates an empty geometry entry when the wire had none, so lay_route always has a
    // target to write.
    presentation::RouteGeometry& geometry = d.presentation.routes.geometry[a.id];
    // With no router, lay_route answers false when the corners alone cannot lay the wire; such
    // wires are deferred in their anchored order.
    if (!lay_route(route->waypoints, geometry, a.cells, obstacles, nullptr)) deferred.push_back(a);
  }
  return deferred;
}

}  // namespace

void route_deferred(const ScopeView& d, std::span<const doc::RouteId> ids, const std::vector<AnchoredWire>& deferred,
                    const Obstacles& obstacles) {
  trace::Span span(Level::Info, ROUTING_TARGET, "route_deferred", {{"deferred", deferred.size()}});
  const doc::Document& doc = d.read().doc;
  auto& geometry = d.presentation.routes.geometry;

  // The router's points are both ends of each deferred wire, followed by every stored corner of
  // every wire in the scope.
  std::vector<doc::RouteId> deferred_ids;
  deferred_ids.reserve(deferred.size());
  std::vector<router::Point> points;
  for (const AnchoredWire& a : deferred) {
    deferred_ids.push_back(a.id);
    points.push_back(to_router(a.cells.start));
    points.push_back(to_router(a.cells.end));
  }
  // Deferral follows the ascending ids.
  const auto is_deferred = [&](doc::RouteId id) {
    return std::binary_search(deferred_ids.begin(), deferred_ids.end(), id);
  };
  for (const doc::RouteId id : ids)
    if (const doc::Route* route = doc.route(id))
      for (const doc::Waypoint& w : route->waypoints) points.push_back(to_router(w.pos));

  router::RouterNGBuilder& inputs = KeptRouter::spare_inputs();
  router_inputs(inputs, d.routing_shapes(), std::nullopt, {}, points);
  KeptRouter kept(std::move(inputs));
  router::ClosedRouter& router = *kept;
  // Each wire that is not deferred and already has geometry weighs its laid edges on the router at
  // WIRE_COST, so deferred wires are steered off them. A wire with no geometry entry adds nothing.
  for (const doc::RouteId id : ids) {
    if (is_deferred(id)) continue;
    const auto laid = geometry.find(id);
    if (laid == geometry.end()) continue;
    for (const auto& [edge_id, edge] : laid->second.edges)
      router.add_wire_cost(edge.start.x, edge.start.y, edge.end.x, edge.end.y, router::WIRE_COST);
  }
  for (const AnchoredWire& a : deferred) {
    const doc::Route* route = doc.route(a.id);
    if (route == nullptr) continue;
    // The result of lay_route is ignored here, because a deferred wire keeps whatever the router
    // gave it.
    presentation::RouteGeometry& g = geometry[a.id];
    (void)lay_route(route->waypoints, g, a.cells, obstacles, &router);
    // Round a shape the router's plain L path runs through, as a solve lays
    // it: an opened sheet draws no wire through a block with a way round.
    lay_round(route->waypoints, g, obstacles, [&](std::span<const doc::Waypoint> round, presentation::RouteGeometry& again) {
      // The retry lays the rounded corners with the same anchors and router as the first attempt.
      return lay_route(round, again, a.cells, obstacles, &router);
    });
  }
}

namespace {

// The wires laid on the router, with no reach known yet, and those left
// for want of an anchor.
presentation::Presentation::Deferral materialize_scope(const ScopeView& d) {
  const std::vector<doc::RouteId> ids = d.scope_route_ids();
  const std::vector<AnchoredWire> anchored = anchored_routes(d, ids);
  const Obstacles obstacles = scope_obstacles(d);
  const std::vector<AnchoredWire> deferred = straighten(d, anchored, obstacles);
  // The router is built only when some wire was deferred, so the "route_deferred" span appears
  // only then.
  if (!deferred.empty()) route_deferred(d, ids, deferred, obstacles);
  {
    trace::Span span(Level::Info, ROUTING_TARGET, "crossings", {{"routes", ids.size()}});
    // Crossings are recomputed over every id of the scope, unanchored wires included.
    recompute_route_crossings(ids, d.presentation.routes.geometry);
  }
  presentation::Presentation::Deferral out;
  // A deferred wire is recorded with its two anchor cells and no reach yet.
  for (const AnchoredWire& a : deferred) out.wires.push_back({a.id, a.cells.start, a.cells.end, std::nullopt});
  // Both lists ascend, as the ids do.
  std::size_t next = 0;
  // This is a merge walk. For example, with ids {3, 5, 8} and anchored {3, 8}: id 3 matches and
  // next becomes 1; id 5 differs from 8, so it goes to loose; id 8 matches. The result is loose =
  // {5}.
  for (const doc::RouteId id : ids) {
    if (next < anchored.size() && anchored[next].id == id) {
      ++next;
      continue;
    }
    out.loose.push_back(id);
  }
  return out;
}

}  // namespace

void materialize_document(doc::DocView view, presentation::Presentation& presentation) {
  std::erase_if(presentation.routes.geometry,
                [&](const auto& entry) { return view.doc.route(entry.first) == nullptr; });

  // Each scope writes only its own wires, so any order gives the same
  // geometry; ascending keeps the spans in a stable order.
  presentation.routes.straight.clear();
  // Both records are rebuilt below, so a scope that no longer owns a route keeps no stale entry.
  presentation.routes.deferred.clear();
  std::vector<doc::BlockId> scopes;
  for (const auto& [key, members] : view.index.blocks)
    if (!members.routes.empty()) scopes.push_back(key);
  // Scopes are sorted ascending so the spans come out in a stable order.
  std::sort(scopes.begin(), scopes.end());
  materialize_scopes(view, presentation, scopes);
}

void materialize_scopes(doc::DocView view, presentation::Presentation& presentation,
                        std::span<const doc::BlockId> scopes) {
  // Every ScopeView is built with this single idle gesture.
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  for (const doc::BlockId key : scopes) {
    const doc::BlockIndex* members = view.index.scope(key);
    // A scope with no members or no routes has both its entries erased, so it reads neither as
    // straight nor as deferred.
    if (members == nullptr || members->routes.empty()) {
      presentation.routes.straight.erase(key);
      presentation.routes.deferred.erase(key);
      continue;
    }
    // A stale wire stamp makes this a whole materialization of its own,
    // which purges and rewrites the geometry: nothing of it is held here.
    presentation.refresh_scope_accents(view, key);
    refresh_stale_routes(presentation, view);
    // The root gets an empty path; any other scope gets a one-step path of its own id.
    const BlockPath path = key == doc::ROOT ? BlockPath() : BlockPath({key});
    const ScopeView d{.document = view.doc,
                    .index = view.index,
                    .scopes = path,
                    .presentation = presentation,
                    .gesture = idle};
    presentation::Presentation::Deferral deferral = materialize_scope(d);
    // A scope is marked straight only when none of its wires went to the router.
    if (deferral.wires.empty()) {
      presentation.routes.straight.insert(key);
    } else {
      presentation.routes.straight.erase(key);
    }
    presentation.routes.deferred.insert_or_assign(key, std::move(deferral));
  }
}

}  // namespace quernel::editor::widget
