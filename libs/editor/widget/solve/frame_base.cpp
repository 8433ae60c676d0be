#include "editor/widget/solve/frame_base.h"

#include <algorithm>
#include <span>

#include "editor/shape/obstacles.h"
#include "editor/widget/solve/commit_wires.h"
#include "editor/widget/solve/off_lattice.h"
#include "editor/widget/solve/preview_exclusion.h"
#include "editor/widget/solve/wire_laying.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/position_overrides.h"
#include "router/blocks_on_lines.h"
#include "router/cost.h"
#include "router/window_router.h"

namespace quernel::editor::widget {
namespace {

using presentation::FrameBase;
using presentation::RouteGeometry;

// The base's blocks, as the keep test asks them.
struct BaseBlocks {
  const router::LatticeBase& lattice;
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    return router::wire_blocked(lattice.blocks(), lattice.index(), xa, ya, xb, yb);
  }
};

bool no_pin_rides(doc::PinId) { return false; }

// A base pays its making back over a drag's frames, or a few commits of
// one block; once more wires than this share were laid anew since, a new
// one costs less than asking them again.
constexpr std::size_t PATCHED_SHARE = 8;

// The shapes and pins the overrides move, each once, ascending.
std::pair<std::vector<shape::ShapeId>, std::vector<doc::PinId>> moved_by(const PositionOverrides& overrides) {
  std::vector<shape::ShapeId> shapes;
  for (const auto& [id, r] : overrides.rects)
    if (id.kind() == shape::ShapeKind::Rect || id.kind() == shape::ShapeKind::Port) shapes.push_back(id);
  std::ranges::sort(shapes);
  shapes.erase(std::ranges::unique(shapes).begin(), shapes.end());
  std::vector<doc::PinId> pins;
  for (const auto& [pin, slot] : overrides.slots) pins.push_back(pin);
  std::ranges::sort(pins);
  pins.erase(std::ranges::unique(pins).begin(), pins.end());
  return {std::move(shapes), std::move(pins)};
}

// The pins listed for a shape: a block's, in its order, a port's own.
template <class F>
void each_pin(const ShapeItem& shape, F&& f) {
  if (const shape::BlockShape* block = shape.second.block()) {
    for (const shape::BlockPin& pin : block->pins) f(pin.id);
  } else if (const shape::PortShape* port = shape.second.port()) {
    f(port->id);
  }
}

// A wire's geometry as the base remembers it: its anchors and edge ends
// (nothing when the presentation holds none).
void laid_cells_of(const RouteGeometry* g, std::vector<router::Point>& out) {
  if (g == nullptr) return;
  out.push_back(to_router(g->start));
  out.push_back(to_router(g->end));
  for (const auto& [id, e] : g->edges) {
    out.push_back(to_router(e.start));
    out.push_back(to_router(e.end));
  }
}

// What a commit asks of a wire that does not move: whether it stores the
// corners it is drawn with, and whether a refresh lays it as drawn.
void learn_for_commits(FrameBase& b, std::size_t i, const RouteGeometry& g) {
  const doc::Route& route = *b.anchored.records[i];
  const std::vector<router::Point> corners = drawn_corners(g);
  b.stores_drawn[i] = stores_drawn_corners(route.waypoints, corners) ? 1 : 0;
  b.laid_as_drawn[i] = laid_as_drawn(route, b.anchored.wires[i], corners, *b.obstacles) ? 1 : 0;
}

// What the base knows of a wire from its drawn geometry: whether it is
// drawn, whether a frame keeps it, what a commit asks of it (once a commit
// has asked), and its costs, handed to `weigh` as a weigher lays them
// (along each run of joined edges).
template <class Weigh>
void learn_drawn(FrameBase& b, std::size_t i, const RouteGeometry* drawn_g, Weigh&& weigh) {
  static const RouteGeometry none{};
  const RouteGeometry& g = drawn_g != nullptr ? *drawn_g : none;
  const AnchoredRoute& a = b.anchored.wires[i];
  b.drawn[i] = drawn_g != nullptr ? 1 : 0;
  const bool backtracks = b.exclusion[i] && b.exclusion[i]->backtracks;
  b.keeps[i] = !backtracks && still_fits(g, a, BaseBlocks{*b.lattice}, false, *b.obstacles) ? 1 : 0;
  if (b.commit_facts) learn_for_commits(b, i, g);
  if (drawn_g == nullptr) return;
  std::vector<router::Point> chain;
  const auto flush = [&] {
    for (std::size_t p = 1; p < chain.size(); ++p)
      if (chain[p - 1] != chain[p] && (chain[p - 1].x == chain[p].x || chain[p - 1].y == chain[p].y))
        weigh(chain[p - 1], chain[p]);
    chain.clear();
  };
  for (const auto& [id, e] : g.edges) {
    if (!chain.empty() && chain.back() != to_router(e.start)) flush();
    if (chain.empty()) chain.push_back(to_router(e.start));
    chain.push_back(to_router(e.end));
  }
  flush();
}

// The lists of the anchored wires that do not move that a frame lays again
// and that are not drawn.
void list_not_kept(FrameBase& b) {
  b.not_kept.clear();
  b.undrawn.clear();
  for (std::uint32_t i = 0; i < b.anchored.wires.size(); ++i) {
    if (!b.drawn[i]) b.undrawn.push_back(i);
    if (!b.moving[i] && !b.keeps[i]) b.not_kept.push_back(i);
  }
}

std::shared_ptr<FrameBase> make_base(const ScopeView& view, const doc::Document& laid,
                                     std::vector<shape::ShapeId> moved_shapes, std::vector<doc::PinId> slotted) {
  const doc::DocView read = view.read();
  auto made = std::make_shared<FrameBase>();
  FrameBase& b = *made;
  b.stamp = laid.stamp();
  b.laid_count = view.presentation.routes.laid_count;
  b.scope = view.scope_key();
  b.moved_shapes = std::move(moved_shapes);
  b.slotted_pins = std::move(slotted);
  b.document = read.doc;
  b.wires = scope_wires(view);
  b.shapes = view.routing_shapes();
  for (std::uint32_t k = 0; k < b.shapes.size(); ++k) {
    const ShapeItem& item = b.shapes[k];
    if (std::ranges::binary_search(b.moved_shapes, item.first)) {
      b.moved.push_back(k);
      each_pin(item, [&](doc::PinId pin) { b.moving_pins.insert(pin); });
      continue;
    }
    bool holds = false;
    each_pin(item, [&](doc::PinId pin) { holds = holds || std::ranges::binary_search(b.slotted_pins, pin); });
    if (holds) b.slotted_on.push_back(k);
  }
  b.moving_pins.insert(b.slotted_pins.begin(), b.slotted_pins.end());
  const PinAnchors listed = shape_pin_anchors(b.shapes, {});
  b.anchors.emplace(listed);
  b.anchored = anchored_routes(b.wires, *b.anchors);
  const std::vector<AnchoredRoute>& anchored = b.anchored.wires;
  const auto moving_pin = [&](doc::PinId pin) { return b.moving_pins.contains(pin); };

  b.scope_moving.resize(b.wires.ids.size());
  for (std::size_t k = 0; k < b.wires.ids.size(); ++k)
    b.scope_moving[k] = moving_pin(b.wires.records[k]->from) || moving_pin(b.wires.records[k]->to) ? 1 : 0;
  const RidingMotion still{no_pin_rides, {0, 0}};
  b.moving.resize(anchored.size());
  b.exclusion.resize(anchored.size());
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    const doc::Route& route = *b.anchored.records[i];
    b.moving[i] = moving_pin(route.from) || moving_pin(route.to) ? 1 : 0;
    if (!b.moving[i]) b.exclusion[i] = exclusion_of(route, cell_anchors(anchored[i]), still);
  }

  // The lattice's points: both anchor cells of every wire that does not
  // move, then the corners of every such wire, those a frame leaves out of
  // it aside.
  router::RouterNGBuilder inputs;
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    if (b.moving[i]) continue;
    const Anchors cells = cell_anchors(anchored[i]);
    inputs.points.push_back(to_router(cells.start));
    inputs.points.push_back(to_router(cells.end));
  }
  // By route id: the anchored wires are a subsequence of the scope's.
  b.anchored_place.assign(b.wires.ids.size(), FrameBase::NOT_ANCHORED);
  for (std::size_t k = 0, next = 0; k < b.wires.ids.size(); ++k) {
    const doc::Route& route = *b.wires.records[k];
    const std::optional<Exclusion>* excluded = nullptr;
    if (next < anchored.size() && anchored[next].route == b.wires.ids[k]) {
      b.anchored_place[k] = static_cast<std::uint32_t>(next);
      excluded = &b.exclusion[next++];
    }
    if (b.scope_moving[k]) continue;
    for (std::size_t w = 0; w < route.waypoints.size(); ++w) {
      const router::Point p = to_router(route.waypoints[w].pos);
      if (excluded != nullptr && *excluded && (*excluded)->ordinals.contains(w)) {
        b.left_out_corners.push_back(p);
      } else {
        inputs.points.push_back(p);
      }
    }
  }
  b.point_count = inputs.points.size();
  b.points = inputs.points;
  std::ranges::sort(b.points);

  // The shapes that stay, with their pins' seeds but the slotted ones'.
  std::vector<router::Block> rects(b.shapes.size());
  std::size_t next_anchor = 0;  // into `listed`, which lists each shape's pins in turn
  for (std::uint32_t k = 0; k < b.shapes.size(); ++k) {
    const ShapeItem& item = b.shapes[k];
    const geom::Rect r = item.second.gui_rect();
    std::size_t pins = 0;
    each_pin(item, [&](doc::PinId) { ++pins; });
    const std::size_t first = next_anchor;
    next_anchor += pins;
    if (std::ranges::binary_search(b.moved, k)) {
      rects[k] = router::Block{1, 1, 0, 0};  // empty: filed nowhere
      continue;
    }
    rects[k] = shape::obstacle_rect(r);
    inputs.add_block(r.min.x, r.min.y, r.max.x, r.max.y);
    for (std::size_t i = first; i < next_anchor; ++i)
      if (!std::ranges::binary_search(b.slotted_pins, listed[i].first)) inputs.seeds.push_back(pin_channel_seed(listed[i].second, r));
  }
  b.obstacles = std::make_shared<const Obstacles>(std::move(rects));
  b.lattice = std::make_shared<router::LatticeBase>(std::move(inputs));

  // What the drawn geometry says of the wires that do not move, and their
  // costs.
  const auto& geometry = view.presentation.routes.geometry;
  b.keeps.assign(anchored.size(), 0);
  b.drawn.assign(anchored.size(), 0);
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    const auto it = geometry.find(anchored[i].route);
    const RouteGeometry* g = it != geometry.end() ? &it->second : nullptr;
    b.drawn[i] = g != nullptr ? 1 : 0;
    if (b.moving[i]) continue;
    learn_drawn(b, i, g, [&](router::Point p, router::Point q) {
      b.lattice->add_weight(p, q, router::WIRE_COST, static_cast<std::uint32_t>(i));
    });
  }
  b.lattice->file_weights();
  list_not_kept(b);

  // The elbows of the other wires' legs from an end off the lattice, and
  // their anchors by line, for a frame to ask again where it changes a
  // line.
  {
    router::WindowRouter lattice(b.lattice, router::RouterNGBuilder{});
    const auto is_node = [&](router::Point p) { return lattice.is_node(p); };
    b.elbows.resize(anchored.size());
    if (!lattice.over_budget()) {
      const auto in_place = [](const doc::Route&, doc::GridPoint p) { return p; };
      for (std::size_t i = 0; i < anchored.size(); ++i) {
        if (b.moving[i]) continue;
        const auto kept_corner = [&](doc::RouteId, std::size_t w) {
          return !b.exclusion[i] || !b.exclusion[i]->ordinals.contains(w);
        };
        off_lattice_elbows_of(b.anchored, anchored[i], is_node, kept_corner, in_place, b.elbows[i]);
      }
    }
  }
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    if (b.moving[i]) continue;
    const Anchors cells = cell_anchors(anchored[i]);
    for (const doc::GridPoint p : {cells.start, cells.end}) {
      b.by_row.emplace_back(p.y, static_cast<std::uint32_t>(i));
      b.by_col.emplace_back(p.x, static_cast<std::uint32_t>(i));
    }
  }
  std::ranges::sort(b.by_row);
  std::ranges::sort(b.by_col);

  b.laid_at.reserve(b.wires.ids.size() + 1);
  for (std::size_t k = 0; k < b.wires.ids.size(); ++k) {
    b.laid_at.push_back(static_cast<std::uint32_t>(b.laid_cells.size()));
    const auto it = geometry.find(b.wires.ids[k]);
    if (it == geometry.end()) continue;
    laid_cells_of(&it->second, b.laid_cells);
    b.tiles.add(static_cast<std::uint32_t>(k), it->second);
  }
  b.laid_at.push_back(static_cast<std::uint32_t>(b.laid_cells.size()));
  b.tiles.file();
  return made;
}

// Takes the base over for `laid`, whose records differ from the base's
// only where it leaves things out: the wires whose geometry the refresh
// laid differently since are asked again. False where so many were that a
// new base costs less.
bool take_over(FrameBase& b, const ScopeView& view, const doc::Document& laid) {
  const auto& geometry = view.presentation.routes.geometry;
  std::vector<router::Point> cells;
  std::vector<router::Point> now;
  std::vector<std::uint32_t> relaid;
  for (std::uint32_t k = 0; k < b.wires.ids.size(); ++k) {
    const auto it = geometry.find(b.wires.ids[k]);
    now.clear();
    laid_cells_of(it != geometry.end() ? &it->second : nullptr, now);
    const std::span<const router::Point> was(b.laid_cells.data() + b.laid_at[k], b.laid_at[k + 1] - b.laid_at[k]);
    if (!std::ranges::equal(now, was)) relaid.push_back(k);
  }
  if (relaid.size() * PATCHED_SHARE > b.wires.ids.size() ||
      b.tiles.late_count() + relaid.size() * 8 > b.wires.ids.size())
    return false;
  std::vector<router::Point> rebuilt;
  std::vector<std::uint32_t> rebuilt_at;
  rebuilt.reserve(b.laid_cells.size());
  rebuilt_at.reserve(b.laid_at.size());
  std::vector<router::LatticeBase::Weight> weights;
  for (std::uint32_t k = 0, next = 0; k < b.wires.ids.size(); ++k) {
    rebuilt_at.push_back(static_cast<std::uint32_t>(rebuilt.size()));
    const auto it = geometry.find(b.wires.ids[k]);
    const RouteGeometry* g = it != geometry.end() ? &it->second : nullptr;
    if (next < relaid.size() && relaid[next] == k) {
      ++next;
      laid_cells_of(g, rebuilt);
      if (g != nullptr) b.tiles.add_late(k, *g);
      const std::uint32_t i = b.anchored_place[k];
      if (i == FrameBase::NOT_ANCHORED) continue;
      b.drawn[i] = g != nullptr ? 1 : 0;
      if (b.moving[i]) continue;
      weights.clear();
      learn_drawn(b, i, g, [&](router::Point p, router::Point q) { weights.push_back({p, q, router::WIRE_COST, i}); });
      b.lattice->replace_weights(i, weights);
      continue;
    }
    rebuilt.insert(rebuilt.end(), b.laid_cells.begin() + b.laid_at[k], b.laid_cells.begin() + b.laid_at[k + 1]);
  }
  rebuilt_at.push_back(static_cast<std::uint32_t>(rebuilt.size()));
  b.laid_cells.swap(rebuilt);
  b.laid_at.swap(rebuilt_at);
  list_not_kept(b);
  b.stamp = laid.stamp();
  b.laid_count = view.presentation.routes.laid_count;
  b.document = laid;
  return true;
}

}  // namespace

bool differs_only_where_moving(const FrameBase& b, const doc::Document& before, const doc::Document& later,
                               const DocChanges& changes) {
  if (!changes.gone.empty()) return false;
  for (const doc::BlockId id : changes.blocks) {
    if (!std::ranges::binary_search(b.moved_shapes, shape::ShapeId::rect(id))) return false;
    const doc::Block* was = before.block(id);
    const doc::Block* now = later.block(id);
    if (was == nullptr || now == nullptr || was->parent != now->parent) return false;
  }
  for (const doc::PinId id : changes.pins) {
    if (!b.moving_pins.contains(id)) return false;
    const doc::Pin* was = before.pin(id);
    const doc::Pin* now = later.pin(id);
    if (was == nullptr || now == nullptr || was->owner != now->owner) return false;
  }
  for (const doc::RouteId id : changes.routes) {
    const auto at = std::ranges::lower_bound(b.wires.ids, id);
    if (at == b.wires.ids.end() || *at != id || !b.scope_moving[static_cast<std::size_t>(at - b.wires.ids.begin())])
      return false;
    const doc::Route* was = before.route(id);
    const doc::Route* now = later.route(id);
    if (was == nullptr || now == nullptr || was->owner != now->owner || was->from != now->from || was->to != now->to)
      return false;
  }
  return true;
}

std::shared_ptr<FrameBase> frame_base_over(const ScopeView& view, const doc::Document& laid,
                                           std::vector<shape::ShapeId> moved_shapes,
                                           std::vector<doc::PinId> slotted_pins, bool make) {
  const doc::DocView read = view.read();
  std::shared_ptr<FrameBase>& kept = view.presentation.routes.frame_base;
  const bool same = kept && kept->scope == view.scope_key() && kept->moved_shapes == moved_shapes &&
                    kept->slotted_pins == slotted_pins;
  if (same && kept->lattice) {
    if (kept->stamp == laid.stamp() && kept->laid_count == view.presentation.routes.laid_count) return kept;
    if (differs_only_where_moving(*kept, kept->document, laid, changed_scopes(kept->document, laid)) &&
        take_over(*kept, view, laid))
      return kept;
  }
  // Windows pay on a big scope only; a small one's whole lattice serves.
  const doc::BlockIndex* members = read.index.scope(view.scope_key());
  if (members == nullptr || members->children.size() < router::WINDOWS_FROM_BLOCKS) return nullptr;
  if (!make && !same) {
    // Asked once: kept empty, to be made when the same moves come again.
    kept = std::make_shared<FrameBase>();
    kept->scope = view.scope_key();
    kept->moved_shapes = std::move(moved_shapes);
    kept->slotted_pins = std::move(slotted_pins);
    return nullptr;
  }
  kept = make_base(view, laid, std::move(moved_shapes), std::move(slotted_pins));
  return kept;
}

std::shared_ptr<FrameBase> frame_base_for(const ScopeView& view, const PositionOverrides& overrides) {
  const doc::DocView read = view.read();
  // The geometry must be the one laid for the document the view reads.
  if (view.presentation.routes.stamp != read.doc.stamp()) return nullptr;
  auto [moved_shapes, slotted] = moved_by(overrides);
  return frame_base_over(view, read.doc, std::move(moved_shapes), std::move(slotted), true);
}

void learn_for_commits(FrameBase& b, const std::unordered_map<doc::RouteId, RouteGeometry>& geometry) {
  if (b.commit_facts) return;
  b.commit_facts = true;
  const std::size_t count = b.anchored.wires.size();
  b.stores_drawn.assign(count, 0);
  b.laid_as_drawn.assign(count, 0);
  static const RouteGeometry none{};
  for (std::size_t i = 0; i < count; ++i) {
    if (b.moving[i]) continue;
    const auto it = geometry.find(b.anchored.wires[i].route);
    learn_for_commits(b, i, it != geometry.end() ? it->second : none);
  }
}

}  // namespace quernel::editor::widget
