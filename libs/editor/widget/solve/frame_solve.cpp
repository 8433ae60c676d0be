#include "editor/widget/solve/frame_solve.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/assert.h"
#include "editor/edit/backtrack.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/solve/base_overlay.h"
#include "editor/widget/solve/frame_base.h"
#include "editor/widget/solve/kept_deferred.h"
#include "editor/widget/solve/off_lattice.h"
#include "editor/widget/solve/preview_exclusion.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/solve/wire_laying.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/auto_route_crossings.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/position_overrides.h"
#include "editor/widget/wires/wire_weigher.h"
#include "geom/grid.h"
#include "router/axis_index.h"
#include "router/blocks_on_lines.h"
#include "router/builder.h"
#include "router/window_router.h"
#include "trace/trace.h"

namespace quernel::editor::widget {
namespace {

using presentation::FrameBase;
using presentation::RouteGeometry;

// Calls f(a, b) for every edge of the geometry and every leg between the
// corners it is drawn with: what the keep test and the crossings read.
template <class F>
void each_leg(const RouteGeometry& g, F&& f) {
  for (const auto& [id, e] : g.edges) f(to_router(e.start), to_router(e.end));
  const std::vector<router::Point> chain = drawn_corners(g);
  for (std::size_t i = 1; i < chain.size(); ++i) f(chain[i - 1], chain[i]);
  if (chain.size() == 1) f(chain.front(), chain.front());
}

// The crossings of the wires the frame's writes could change, recomputed as
// `recompute_crossings_keeping` recomputes every wire's: a wire that shares
// no tile with a written wire, before or after, meets none of them, and its
// crossings stand. Those that do are recomputed among every wire sharing a
// tile with them, each whose list changes first handed to `keep`.
template <class Keep>
void recompute_crossings_near(const FrameBase& b, std::unordered_map<doc::RouteId, RouteGeometry>& geometry,
                              const presentation::Presentation::Overwritten& written, Keep&& keep) {
  const std::vector<doc::RouteId>& ids = b.wires.ids;
  std::vector<std::uint8_t> affected(ids.size(), 0);
  std::vector<std::uint32_t> listed;
  const auto add = [&](std::uint32_t k) {
    if (affected[k] != 0) return;
    affected[k] = 1;
    listed.push_back(k);
  };
  const auto near_legs = [&](const RouteGeometry& g, auto&& f) {
    each_leg(g, [&](router::Point a, router::Point c) { b.tiles.each_near_leg(a, c, 0, f); });
  };
  const auto ordinal = [&](doc::RouteId id) {
    const auto at = std::ranges::lower_bound(ids, id);
    return at != ids.end() && *at == id ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(at - ids.begin()))
                                        : std::nullopt;
  };
  for (const auto& [id, was] : written.saved) {
    const std::optional<std::uint32_t> k = ordinal(id);
    if (!k) continue;
    add(*k);
    if (was) near_legs(*was, add);
    if (const auto it = geometry.find(id); it != geometry.end()) near_legs(it->second, add);
  }
  std::vector<std::uint8_t> asked = affected;
  std::vector<std::uint32_t> among = listed;
  const auto ask = [&](std::uint32_t k) {
    if (asked[k] != 0) return;
    asked[k] = 1;
    among.push_back(k);
  };
  for (const std::uint32_t k : listed)
    if (const auto it = geometry.find(ids[k]); it != geometry.end()) near_legs(it->second, ask);
  std::ranges::sort(among);
  std::vector<doc::RouteId> among_ids;
  among_ids.reserve(among.size());
  for (const std::uint32_t k : among) among_ids.push_back(ids[k]);
  std::vector<std::vector<presentation::Crossing>> lists = route_crossing_lists(among_ids, geometry);
  for (std::size_t i = 0; i < among.size(); ++i) {
    if (affected[among[i]] == 0) continue;
    const auto found = geometry.find(among_ids[i]);
    if (found == geometry.end() || found->second.crossings == lists[i]) continue;
    keep(among_ids[i]);
    geometry.find(among_ids[i])->second.crossings = std::move(lists[i]);
  }
}

}  // namespace

bool solve_frame_on_base(const ScopeView& view, std::span<const doc::RouteId> ripup,
                         const PositionOverrides& overrides, const RidingMotion& motion,
                         std::vector<doc::RouteId>& resolved_routes) {
  if (!ripup.empty()) return false;
  const doc::Document& doc = view.read().doc;
  // The geometry must be the one laid for the document the view reads.
  if (view.presentation.routes.stamp != doc.stamp()) return false;
  const std::shared_ptr<FrameBase> held = frame_base_over(view, doc);
  if (!held) return false;
  const FrameBase& b = *held;
  std::optional<BaseOverlay> laid_over = overlay_of(b, view, overrides);
  if (!laid_over) return false;
  BaseOverlay& o = *laid_over;
  const std::vector<AnchoredRoute>& anchored = b.anchored.wires;
  trace::Span whole_span(trace::Level::Info, ROUTING_TARGET, "route_update_closed",
                         {{"routes", b.wires.ids.size()}, {"ripup", std::size_t{0}}});

  // What each moving wire leaves out, and where its corners stand.
  const Anchored& moving = o.moving;
  const auto rides_whole = [&](const doc::Route& route) { return motion.rides(route.from) && motion.rides(route.to); };
  std::vector<std::optional<Exclusion>> moving_exclusion(moving.wires.size());
  for (std::size_t m = 0; m < moving.wires.size(); ++m)
    moving_exclusion[m] = exclusion_of(*moving.records[m], cell_anchors(moving.wires[m]), motion);
  const auto exclusion = [&](std::uint32_t i) -> const std::optional<Exclusion>& {
    return o.is_moving(i) ? moving_exclusion[o.moving_at[i]] : b.exclusion(i);
  };
  const auto placed = [&](const doc::Route& route, doc::GridPoint p) {
    return rides_whole(route) ? moved(p, motion.delta) : p;
  };
  const auto wire = [&](std::uint32_t i) -> const AnchoredRoute& { return o.wire(i); };

  // This frame's own lattice points: the changed wires' corners.
  router::RouterNGBuilder& own = o.added;
  for (std::size_t m = 0; m < moving.wires.size(); ++m) {
    const doc::Route& route = *moving.records[m];
    const std::optional<Exclusion>& left_out = moving_exclusion[m];
    for (std::size_t w = 0; w < route.waypoints.size(); ++w)
      if (!left_out || !left_out->ordinals.contains(w))
        own.points.push_back(to_router(placed(route, route.waypoints[w].pos)));
  }
  for (const doc::Route* route : o.unanchored_records)
    for (const doc::Waypoint& w : route->waypoints) own.points.push_back(to_router(placed(*route, w.pos)));
  const Obstacles& obstacles = *o.obstacles;

  // Which wires keep their geometry: as the base says, but those moving,
  // those the moved shapes come near, and those without geometry, asked
  // again.
  auto& routes = view.presentation.routes;
  auto& geometry = routes.geometry;
  std::vector<std::uint8_t> asked_again(anchored.size(), 0);
  std::vector<std::uint32_t> again;
  const auto ask_again = [&](std::uint32_t i) {
    if (asked_again[i] != 0) return;
    asked_again[i] = 1;
    again.push_back(i);
  };
  for (const std::uint32_t i : o.moving_places) ask_again(i);
  for (const std::uint32_t i : b.undrawn) ask_again(i);
  for (const std::uint32_t i : o.near) ask_again(i);
  std::ranges::sort(again);
  static const RouteGeometry undrawn{};
  const auto drawn = [&](doc::RouteId id) -> const RouteGeometry& {
    const auto it = geometry.find(id);
    return it == geometry.end() ? undrawn : it->second;
  };
  std::vector<std::uint8_t> keeps_now(again.size(), 0);
  // A deferred wire the frame does not reach stays as the refresh laid it,
  // as the commit keeps it, asked again or not.
  const KeptDeferred deferred(view, [&] { return frame_changes(view, overrides, motion); });
  std::vector<std::uint8_t> kept_deferred(anchored.size(), 0);
  for (const std::span<const std::uint32_t> wires : {std::span<const std::uint32_t>(b.not_kept), std::span<const std::uint32_t>(again)})
    for (const std::uint32_t i : wires)
      if (!o.is_moving(i) && b.drawn[i] && deferred.keeps(anchored[i].route, cell_anchors(anchored[i]))) kept_deferred[i] = 1;
  // The base weighs every drawn wire as drawn: those a frame lays again,
  // and those that move, weigh only as the frame has them.
  std::vector<bool> masked(anchored.size(), false);
  for (const std::uint32_t i : b.not_kept) masked[i] = !kept_deferred[i];
  for (const std::uint32_t i : o.moving_places) masked[i] = true;
  std::vector<std::uint32_t> weighed;  // kept now, and not weighing on the base
  for (std::size_t j = 0; j < again.size(); ++j) {
    const std::uint32_t i = again[j];
    if (kept_deferred[i]) {
      keeps_now[j] = 1;  // weighs on the base as drawn
      continue;
    }
    const std::optional<Exclusion>& left_out = exclusion(i);
    const bool backtracks = left_out && left_out->backtracks;
    keeps_now[j] = !backtracks && still_fits(drawn(wire(i).route), wire(i), o, false, obstacles) ? 1 : 0;
    const bool on_base = !o.is_moving(i) && b.keeps[i] && b.drawn[i];
    if (on_base && !keeps_now[j]) masked[i] = true;
    if (!on_base && keeps_now[j]) weighed.push_back(i);
  }
  // The wires laid again, in order: those the base does not keep and the
  // frame does not ask again, and those asked again that do not keep.
  std::vector<std::uint32_t> solves;
  {
    std::size_t j = 0;
    for (const std::uint32_t i : b.not_kept) {
      for (; j < again.size() && again[j] < i; ++j)
        if (!keeps_now[j]) solves.push_back(again[j]);
      if (j < again.size() && again[j] == i) continue;
      if (!kept_deferred[i]) solves.push_back(i);
    }
    for (; j < again.size(); ++j)
      if (!keeps_now[j]) solves.push_back(again[j]);
  }

  // A frame that lays no wire again writes no geometry and changes no
  // crossing: it needs no router (a drag of a block without wires, away
  // from every other).
  if (solves.empty() && b.undrawn.empty()) {
    routes.overwritten.emplace(presentation::Presentation::Overwritten{doc.stamp(), {}, {}});
    { trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_build", {{"seeds", b.point_count + own.points.size()}}); }
    {
      trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_route_loop");
      // The wires kept now that the base does not weigh, each with its
      // entry in the geometry, as weighing them on a router leaves it.
      for (const std::uint32_t i : weighed) geometry[wire(i).route];
    }
    { trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_crossings"); }
    routes.stamp.reset();
    resolved_routes.clear();
    return true;
  }

  // The router: the base's lattice, this frame's shapes, seeds and points
  // with it, and the costs of the wires that keep their geometry.
  find_elbows(*held);
  std::optional<router::WindowRouter> router;
  const auto build = [&] { build_on_base(router, o, masked); };
  build();
  const bool once = router->over_budget();
  if (!once) {
    // The elbows of legs from an end off the lattice: as the base found them
    // but where this frame changes an anchor's line, and the moving wires'.
    std::vector<router::Point> elbows;
    std::vector<std::uint8_t> asked(anchored.size(), 0);
    for (const bool vertical : {false, true}) {
      const std::vector<std::pair<std::int32_t, std::uint32_t>>& by_line = vertical ? b.by_col : b.by_row;
      for (const std::int32_t line : router->changed_lines(vertical)) {
        for (auto at = std::ranges::lower_bound(by_line, std::pair(line, std::uint32_t{0}));
             at != by_line.end() && at->first == line; ++at)
          asked[at->second] = 1;
      }
    }
    const auto is_node = [&](router::Point p) { return router->is_node(p); };
    for (std::uint32_t i = 0; i < anchored.size(); ++i) {
      if (o.is_moving(i)) continue;
      if (!asked[i]) {
        elbows.insert(elbows.end(), b.elbows.begin() + b.elbow_at[i], b.elbows.begin() + b.elbow_at[i + 1]);
        continue;
      }
      const auto kept_corner = [&](doc::RouteId, std::size_t w) { return !b.exclusion(i) || !b.exclusion(i)->ordinals.contains(w); };
      const auto in_place = [](const doc::Route&, doc::GridPoint p) { return p; };
      off_lattice_elbows_of(b.anchored, anchored[i], is_node, kept_corner, in_place, elbows);
    }
    for (std::size_t m = 0; m < moving.wires.size(); ++m) {
      const std::optional<Exclusion>& left_out = moving_exclusion[m];
      const auto kept_corner = [&](doc::RouteId, std::size_t w) { return !left_out || !left_out->ordinals.contains(w); };
      off_lattice_elbows_of(moving, moving.wires[m], is_node, kept_corner, placed, elbows);
    }
    if (!elbows.empty()) {
      own.points.insert(own.points.end(), elbows.begin(), elbows.end());
      build();
    }
  }

  std::vector<doc::RouteId> resolved;
  // What the frame writes over, kept for the next refresh to put back.
  auto& written = routes.overwritten.emplace(presentation::Presentation::Overwritten{doc.stamp(), {}, {}});
  const auto keep = [&](doc::RouteId id) { written.keep(id, geometry); };
  BeforePasses before_passes(geometry);
  const auto touch = [&](doc::RouteId id) { before_passes.touch(id); };
  // The corners each wire laid again goes through, as the commit of the
  // same gesture lays it: carried along by the drag, or without its stale
  // approach.
  std::vector<std::vector<doc::Waypoint>> workings;
  workings.reserve(solves.size());
  for (const std::uint32_t i : solves) {
    const doc::Route& route = o.record(i);
    const std::optional<Exclusion>& left_out = exclusion(i);
    workings.push_back(rides_whole(route) ? moved(route.waypoints, motion.delta)
                                          : (left_out ? without(route.waypoints, left_out->ordinals) : route.waypoints));
  }
  // Whether a point is among those the lattice was built over.
  AmongPoints among_points(sorted_points(*held), o.removed.points, own.points);
  std::vector<router::Point> unplaced;
  for (int pass = 1;; ++pass) {
    {
      trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_route_loop");
      resolved.clear();
      unplaced.clear();
      for (const std::uint32_t i : b.undrawn) {
        const doc::RouteId id = anchored[i].route;
        if (geometry.contains(id)) continue;
        keep(id);
        touch(id);
        geometry[id];
      }
      Weigher weigher;
      for (const std::uint32_t i : weighed) weigher.weigh(geometry[wire(i).route], *router);
      for (std::size_t j = 0; j < solves.size(); ++j) router->foresee(chain_of(cell_anchors(wire(solves[j])), workings[j]));
      for (std::size_t j = 0; j < solves.size(); ++j) {
        const std::uint32_t i = solves[j];
        const AnchoredRoute& a = wire(i);
        const std::vector<doc::Waypoint>& working = workings[j];
        keep(a.route);
        touch(a.route);
        RouteGeometry& g = geometry[a.route];
        const bool laid = lay_again(working, g, cell_anchors(a), obstacles, *router);
        resolved.push_back(a.route);
        if (!laid || once) continue;
        // Stored as drawn: where the legs found double back, a corner may
        // stand in the middle of a run, which a refresh would drop.
        for (const doc::Waypoint& w : promote_corners_to_waypoints(working, g)) {
          const router::Point p = to_router(w.pos);
          if (!router->is_node(p) && !among_points(p)) unplaced.push_back(p);
        }
      }
    }
    if (pass == LAYING_PASSES || once || !ask_for(unplaced, own.points)) break;
    before_passes.put_back();
    build();
  }
  {
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_crossings");
    recompute_crossings_near(b, geometry, written, keep);
  }
  routes.stamp.reset();
  resolved_routes = std::move(resolved);
  return true;
}

}  // namespace quernel::editor::widget
