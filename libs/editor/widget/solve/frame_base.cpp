#include "editor/widget/solve/frame_base.h"

#include <algorithm>
#include <span>

#include "editor/shape/obstacles.h"
#include "editor/widget/solve/off_lattice.h"
#include "editor/widget/solve/preview_exclusion.h"
#include "editor/widget/solve/wire_laying.h"
#include "editor/widget/wires/cell_point.h"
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

// Whether the presentation's geometry is the one laid for the document.
bool as_laid(const ScopeView& view) { return view.presentation.routes.stamp == view.read().doc.stamp(); }

}  // namespace

std::shared_ptr<FrameBase> frame_base_for(const ScopeView& view, const PositionOverrides& overrides) {
  if (!as_laid(view)) return nullptr;
  const doc::DocView read = view.read();
  auto [moved_shapes, slotted] = moved_by(overrides);
  std::shared_ptr<FrameBase>& kept = view.presentation.routes.frame_base;
  if (kept && kept->stamp == read.doc.stamp() && kept->scope == view.scope_key() && kept->moved_shapes == moved_shapes &&
      kept->slotted_pins == slotted)
    return kept;
  // Windows pay on a big scope only; a small one's whole lattice serves.
  const doc::BlockIndex* members = read.index.scope(view.scope_key());
  if (members == nullptr || members->children.size() < router::WINDOWS_FROM_BLOCKS) return nullptr;

  auto made = std::make_shared<FrameBase>();
  FrameBase& b = *made;
  b.stamp = read.doc.stamp();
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
  // move, then the corners of every such wire, those the frames leave out
  // of it aside.
  router::RouterNGBuilder inputs;
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    if (b.moving[i]) continue;
    const Anchors cells = cell_anchors(anchored[i]);
    inputs.points.push_back(to_router(cells.start));
    inputs.points.push_back(to_router(cells.end));
  }
  {
    // By route id: the anchored wires are a subsequence of the scope's.
    std::size_t next = 0;
    b.anchored_place.assign(b.wires.ids.size(), FrameBase::NOT_ANCHORED);
    for (std::size_t k = 0; k < b.wires.ids.size(); ++k) {
      const doc::Route& route = *b.wires.records[k];
      const std::optional<Exclusion>* excluded = nullptr;
      if (next < anchored.size() && anchored[next].route == b.wires.ids[k]) {
        b.anchored_place[k] = static_cast<std::uint32_t>(next);
        excluded = &b.exclusion[next++];
      }
      if (b.scope_moving[k]) continue;
      for (std::size_t w = 0; w < route.waypoints.size(); ++w)
        if (excluded == nullptr || !*excluded || !(*excluded)->ordinals.contains(w))
          inputs.points.push_back(to_router(route.waypoints[w].pos));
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
      if (!std::ranges::binary_search(b.slotted_pins, listed[i].first)) inputs.seeds.push_back(pin_seed(listed[i].second, r));
  }
  b.obstacles = std::make_shared<const Obstacles>(std::move(rects));
  b.lattice = std::make_shared<router::LatticeBase>(std::move(inputs));

  // Which of the other wires keep their geometry, and their costs.
  const auto& geometry = view.presentation.routes.geometry;
  static const RouteGeometry none{};
  b.keeps.assign(anchored.size(), 0);
  b.drawn.assign(anchored.size(), 0);
  std::vector<router::Point> chain;
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    const auto it = geometry.find(anchored[i].route);
    b.drawn[i] = it != geometry.end() ? 1 : 0;
    if (!b.drawn[i]) b.undrawn.push_back(static_cast<std::uint32_t>(i));
    if (b.moving[i]) continue;
    const RouteGeometry& g = b.drawn[i] ? it->second : none;
    const bool backtracks = b.exclusion[i] && b.exclusion[i]->backtracks;
    b.keeps[i] = !backtracks && still_fits(g, anchored[i], BaseBlocks{*b.lattice}, false, *b.obstacles) ? 1 : 0;
    if (!b.keeps[i]) {
      b.not_kept.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    // As the weigher lays a drawn wire: along each run of joined edges.
    chain.clear();
    const auto flush = [&] {
      for (std::size_t p = 1; p < chain.size(); ++p) {
        const router::Point a = chain[p - 1];
        const router::Point c = chain[p];
        if (a != c && (a.x == c.x || a.y == c.y))
          b.lattice->add_weight(a, c, router::WIRE_COST, static_cast<std::uint32_t>(i));
      }
      chain.clear();
    };
    for (const auto& [id, e] : g.edges) {
      if (!chain.empty() && chain.back() != to_router(e.start)) flush();
      if (chain.empty()) chain.push_back(to_router(e.start));
      chain.push_back(to_router(e.end));
    }
    flush();
  }
  b.lattice->file_weights();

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

  for (std::size_t k = 0; k < b.wires.ids.size(); ++k)
    if (const auto it = geometry.find(b.wires.ids[k]); it != geometry.end()) b.tiles.add(static_cast<std::uint32_t>(k), it->second);
  b.tiles.file();
  kept = made;
  return made;
}

}  // namespace quernel::editor::widget
