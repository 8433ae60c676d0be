#include "editor/widget/solve/commit_on_base.h"

#include <algorithm>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>

#include "editor/edit/backtrack.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/solve/commit_wires.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/frame_base.h"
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
namespace {

using presentation::FrameBase;
using presentation::RouteGeometry;

// Cells around a moved block within which a drawn wire's legs may now be
// blocked or hugged: hugging reaches one cell beyond an edge line.
constexpr std::int64_t NEAR_CELLS = 2;

// The blocks the commit stands: the base's and the moved ones'.
struct CommitBlocks {
  const router::LatticeBase& lattice;
  std::span<const router::Block> moved;
  const router::BlockAxisIndex& moved_index;
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    return router::wire_blocked(lattice.blocks(), lattice.index(), xa, ya, xb, yb) ||
           router::wire_blocked(moved, moved_index, xa, ya, xb, yb);
  }
};

}  // namespace

std::optional<std::vector<edit::SolvedRoute>> solve_commit_on_base(const ScopeView& drawing,
                                                                   const Foreground& foreground,
                                                                   const LaidGeometry& laid) {
  if (laid.document == nullptr || (laid.rewritten != nullptr && !laid.rewritten->empty())) return std::nullopt;
  const doc::DocView read = drawing.read();
  const doc::Document& before = *laid.document;
  const DocChanges changes = changed_scopes(before, read.doc);
  const doc::BlockId scope = drawing.scope_key();
  std::vector<shape::ShapeId> moved_shapes;
  for (const doc::BlockId id : changes.blocks) {
    const doc::Block* was = before.block(id);
    const doc::Block* now = read.doc.block(id);
    if (was == nullptr || now == nullptr || was->parent != scope || now->parent != scope) return std::nullopt;
    moved_shapes.push_back(shape::ShapeId::rect(id));
  }
  if (moved_shapes.empty()) return std::nullopt;
  std::ranges::sort(moved_shapes);
  const std::shared_ptr<FrameBase> held = frame_base_over(drawing, before, moved_shapes, {}, false);
  if (!held) return std::nullopt;
  FrameBase& b = *held;
  if (!differs_only_where_moving(b, before, read.doc, changes)) return std::nullopt;
  learn_for_commits(b, drawing.presentation.routes.geometry);
  const std::vector<AnchoredRoute>& anchored = b.anchored.wires;
  trace::Span whole_span(trace::Level::Info, ROUTING_TARGET, "route_update_closed",
                         {{"routes", b.wires.ids.size()}, {"ripup", std::size_t{0}}});
  const auto& geometry = drawing.presentation.routes.geometry;

  // The moved blocks as the commit has them, and their pins' anchors.
  std::vector<ShapeItem> moved;
  for (const std::uint32_t place : b.moved) {
    std::optional<shape::ShapeRef> now = drawing.shape(b.shapes[place].first);
    if (!now) return std::nullopt;
    moved.emplace_back(b.shapes[place].first, std::move(*now));
  }
  const PinAnchors moved_anchors = shape_pin_anchors(moved, {});
  std::unordered_map<doc::PinId, geom::Pos2> moved_at(moved_anchors.begin(), moved_anchors.end());
  const auto anchor_of = [&](doc::PinId pin) {
    const auto it = moved_at.find(pin);
    return it != moved_at.end() ? std::optional<geom::Pos2>(it->second) : b.anchors->find(pin);
  };

  // The moving wires at their anchors, with their records as the commit
  // has them.
  Anchored moving;
  std::vector<std::uint32_t> moving_at(anchored.size(), FrameBase::NOT_ANCHORED);
  for (std::uint32_t i = 0; i < anchored.size(); ++i) {
    if (!b.moving[i]) continue;
    const doc::Route* route = read.doc.route(anchored[i].route);
    if (route == nullptr) return std::nullopt;
    const std::optional<geom::Pos2> from = anchor_of(route->from);
    const std::optional<geom::Pos2> to = anchor_of(route->to);
    if (!from || !to) return std::nullopt;
    moving_at[i] = static_cast<std::uint32_t>(moving.wires.size());
    moving.wires.push_back({*from, anchored[i].route, *to});
    moving.records.push_back(route);
  }
  const auto wire = [&](std::uint32_t i) -> const AnchoredRoute& {
    return b.moving[i] ? moving.wires[moving_at[i]] : anchored[i];
  };
  const auto record = [&](std::uint32_t i) -> const doc::Route& {
    return b.moving[i] ? *moving.records[moving_at[i]] : *b.anchored.records[i];
  };

  // The commit's own blocks, seeds and points: the moved blocks with their
  // pins' seeds, the moving wires' anchors and corners, and the corners the
  // base leaves out for frames (a commit asks for every corner).
  router::RouterNGBuilder own;
  std::vector<std::pair<std::uint32_t, router::Block>> moved_obstacles;
  std::vector<router::Block> moved_blocks;
  for (std::size_t m = 0; m < moved.size(); ++m) {
    const geom::Rect r = moved[m].second.gui_rect();
    moved_obstacles.emplace_back(b.moved[m], shape::obstacle_rect(r));
    own.add_block(r.min.x, r.min.y, r.max.x, r.max.y);
    moved_blocks.push_back(own.blocks.back());
    for (const auto& [pin, at] : shape_pin_anchors(std::span(&moved[m], 1), {})) own.seeds.push_back(pin_channel_seed(at, r));
  }
  for (const AnchoredRoute& a : moving.wires) {
    const Anchors cells = cell_anchors(a);
    own.points.push_back(to_router(cells.start));
    own.points.push_back(to_router(cells.end));
  }
  for (std::size_t k = 0; k < b.wires.ids.size(); ++k) {
    if (!b.scope_moving[k]) continue;
    const doc::Route* route = read.doc.route(b.wires.ids[k]);
    if (route == nullptr) return std::nullopt;
    for (const doc::Waypoint& w : route->waypoints) own.points.push_back(to_router(w.pos));
  }
  own.points.insert(own.points.end(), b.left_out_corners.begin(), b.left_out_corners.end());
  const Obstacles obstacles(b.obstacles, std::move(moved_obstacles));
  const router::BlockAxisIndex moved_index = router::BlockAxisIndex::build(moved_blocks);
  const CommitBlocks blocks{*b.lattice, moved_blocks, moved_index};

  // Which wires the commit solves: those the gesture raised, and each wire
  // a refresh would not lay through its corners as drawn, as the base says
  // but where the moved blocks come near, and the moving wires asked anew.
  static const RouteGeometry undrawn{};
  const auto drawn = [&](doc::RouteId id) -> const RouteGeometry& {
    const auto it = geometry.find(id);
    return it == geometry.end() ? undrawn : it->second;
  };
  const AsRefreshed refreshed(drawing, laid);
  std::vector<std::uint8_t> near(anchored.size(), 0);
  for (const router::Block& r : moved_blocks) {
    b.tiles.each_near(std::int64_t{r.x0} - NEAR_CELLS, std::int64_t{r.y0} - NEAR_CELLS, std::int64_t{r.x1} + NEAR_CELLS,
                      std::int64_t{r.y1} + NEAR_CELLS, [&](std::uint32_t k) {
                        if (k < b.anchored_place.size() && b.anchored_place[k] != FrameBase::NOT_ANCHORED)
                          near[b.anchored_place[k]] = 1;
                      });
  }
  for (const auto& m : moved) {
    const router::Block o = shape::obstacle_rect(m.second.gui_rect());
    b.tiles.each_near(std::int64_t{std::min(o.x0, o.x1)} - NEAR_CELLS, std::int64_t{std::min(o.y0, o.y1)} - NEAR_CELLS,
                      std::int64_t{std::max(o.x0, o.x1)} + NEAR_CELLS, std::int64_t{std::max(o.y0, o.y1)} + NEAR_CELLS,
                      [&](std::uint32_t k) {
                        if (k < b.anchored_place.size() && b.anchored_place[k] != FrameBase::NOT_ANCHORED)
                          near[b.anchored_place[k]] = 1;
                      });
  }
  std::vector<std::uint32_t> solved;
  std::vector<router::Point> corners;
  for (std::uint32_t i = 0; i < anchored.size(); ++i) {
    const doc::RouteId id = anchored[i].route;
    if (foreground.routes.contains(id)) {
      solved.push_back(i);
      continue;
    }
    const auto it = geometry.find(id);
    if (it == geometry.end()) continue;
    if (!b.moving[i] && !near[i]) {
      if (!(refreshed.holds(id) && b.stores_drawn[i]) && !b.laid_as_drawn[i]) solved.push_back(i);
      continue;
    }
    drawn_corners(it->second, corners);
    if (refreshed.holds(id) && stores_drawn_corners(record(i).waypoints, corners)) continue;
    if (!laid_as_drawn(record(i), wire(i), corners, obstacles)) solved.push_back(i);
  }
  // No wire to solve: nothing to build.
  if (solved.empty()) return std::vector<edit::SolvedRoute>{};

  // The router: the base's lattice, the commit's own shapes, seeds and
  // points, and the drawn costs of the wires it does not solve.
  std::vector<bool> masked(anchored.size(), false);
  for (const std::uint32_t i : solved) masked[i] = true;
  std::optional<router::WindowRouter> router;
  const auto build = [&] {
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "closed_build",
                     {{"seeds", b.point_count + own.points.size()}});
    router.reset();
    router.emplace(b.lattice, router::RouterNGBuilder(own), masked);
  };
  build();
  const auto is_node = [&](router::Point p) { return router->is_node(p); };
  // Laid once past the node budget, as a preview is.
  const bool once = router->over_budget();
  const auto every_corner = [](doc::RouteId, std::size_t) { return true; };
  const auto in_place = [](const doc::Route&, doc::GridPoint p) { return p; };
  if (!once) {
    std::vector<router::Point> elbows;
    for (const std::uint32_t i : solved) {
      if (b.moving[i]) {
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
  std::vector<router::Point> own_sorted;
  const auto among_points = [&](router::Point p) {
    if (std::ranges::binary_search(b.points, p)) return true;
    if (own_sorted.size() != own.points.size()) {
      own_sorted = own.points;
      std::ranges::sort(own_sorted);
    }
    return std::ranges::binary_search(own_sorted, p);
  };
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
      // The moving wires the commit does not solve weigh as drawn.
      for (std::uint32_t i = 0; i < anchored.size(); ++i) {
        if (!b.moving[i] || masked[i]) continue;
        if (const auto it = geometry.find(anchored[i].route); it != geometry.end()) weigher.weigh(it->second, *router);
      }
      for (const std::uint32_t i : solved) {
        const doc::Route& route = record(i);
        const AnchoredRoute& a = wire(i);
        const RouteGeometry& g = drawn(a.route);
        const Anchors cells = cell_anchors(a);
        const std::vector<std::size_t> spikes = edit::backtracking_ordinals(route.waypoints, cells.start, cells.end);
        if (spikes.empty() && still_fits(g, a, blocks, false, obstacles)) {
          // Weighed as drawn from the corners it stores, as a refresh will.
          RouteGeometry stored = g;
          std::vector<doc::Waypoint> kept = promote_corners_to_waypoints(route.waypoints, stored);
          weigher.weigh(stored, *router);
          out.emplace_back(a.route, std::move(kept));
        } else {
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
