// Where wires attach to pins, and the scope's routing lattice, both also
// under supposed geometry.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/edit/create.h"
#include "editor/edit/pin_slots.h"
#include "editor/presentation/route.h"
#include "editor/shape/resize.h"
#include "editor/shape/world_rect.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/view/wire_ends.h"
#include "router/builder.h"
#include "geom/grid.h"
#include "router/cost.h"
#include "doc/grid_bridge.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;

// The shape a pin is seen on from the current scope: a port of the scope
// itself, or a block pin of another block (which may not be a child). A
// root port is a port only at the root; inside a block it names no shape.
std::optional<ShapeId> owner_shape(const ScopeView& drawing, doc::PinId id) {
  // Looks the pin up in the read document; a pin the document lacks has no shape, so every anchor
  // query built on this answers nothing for it.
  const doc::Pin* pin = drawing.read().doc.pin(id);
  if (pin == nullptr) return std::nullopt;
  // A zero owner marks a root port, which is drawn as a port only while the view is at the root
  // scope.
  if (pin->owner.is_zero()) {
    if (drawing.scopes.is_root()) return ShapeId::port(id);
    return std::nullopt;
  }
  // A pin owned by the block whose inside is shown is one of the scope's own ports; any other
  // owner is a block seen from outside, named by its rectangle even when it is not a child (the
  // shape lookup then finds nothing).
  if (drawing.scope() == pin->owner) return ShapeId::port(id);
  return ShapeId::rect(pin->owner);
}

// The pin's anchor on its shape standing at `r`; a block pin at `slot` when
// one is supposed. None when the shape does not hold the pin.
std::optional<geom::Pos2> anchor_on(const shape::ShapeRef& shape, doc::PinId id, const geom::Rect& r,
                                    std::optional<doc::PinSlot> slot) {
  // A block holds the pin only if it is among its pins; the supposed slot wins over the pin's
  // stored one, so a drag that moves a pin is seen before it is stored.
  if (const shape::BlockShape* block = shape.block()) {
    const shape::BlockPin* pin = block->find_pin(id);
    if (pin == nullptr) return std::nullopt;
    return block->anchor_point_at(r, slot.value_or(pin->pin->slot));
  }
  // A port shape holds exactly one pin, its own id.
  if (const shape::PortShape* port = shape.port(); port != nullptr && port->id == id)
    return port->anchor_point_with_rect(r);
  return std::nullopt;
}

// Closed intervals on both axes: touching counts.
bool meets(const geom::Rect& a, const geom::Rect& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Closed on both axes like `meets`: a point on the edge counts as inside.
bool inside(geom::Pos2 p, const geom::Rect& r) {
  return r.min.x <= p.x && p.x <= r.max.x && r.min.y <= p.y && p.y <= r.max.y;
}

// The anchors `shape_pin_anchors` lists for a shape: a block's pins, a
// port's own.
std::size_t anchors_listed(const ShapeItem& shape) {
  // Must count exactly what `shape_pin_anchors` emits for the shape (every block pin, one for a
  // port, none otherwise), since `router_inputs` finds each shape's anchors by summing these
  // counts.
  const auto& item = shape.second;
  return item.block() != nullptr ? item.block()->pins.size() : item.port() != nullptr ? 1 : 0;
}

}  // namespace

// Puts the seed one grid step outside the block on the pin's side: with r spanning x 0..100, cx is
// 50, so an anchor at x 100 seeds at 100 + GRID_SIZE and one at x 0 at 0 - GRID_SIZE; an anchor
// exactly at the centre counts as east.
router::ChannelSeed pin_channel_seed(geom::Pos2 anchor, const geom::Rect& r) {
  const float cx = (r.min.x + r.max.x) * 0.5f;
  const float px = anchor.x >= cx ? anchor.x + geom::GRID_SIZE : anchor.x - geom::GRID_SIZE;
  const doc::GridPoint cell = doc::grid_point_of({px, anchor.y});
  return router::ChannelSeed{cell.x, cell.y, router::Cost{0}, false};
}

// One seed per anchor, in `shape_pin_anchors` order, against the shape's own rectangle with no
// supposed geometry.
std::vector<router::ChannelSeed> pin_seeds(const ShapeItem& shape) {
  const geom::Rect r = shape.second.gui_rect();
  std::vector<router::ChannelSeed> out;
  for (const auto& [pin, anchor] : shape_pin_anchors(std::span(&shape, 1), {})) out.push_back(pin_channel_seed(anchor, r));
  return out;
}

// Only blocks then ports, the shapes wires route around and attach to; the layers are local, so
// their values are moved out.
std::vector<ShapeItem> ScopeView::routing_shapes() const {
  Layer<shape::BlockShape> blocks = blocks_layer();
  Layer<shape::PortShape> ports = ports_layer();
  std::vector<ShapeItem> out;
  out.reserve(blocks.size() + ports.size());
  // Built into their place (see drawing.cpp).
  for (auto& [id, value] : blocks)
    out.emplace_back(std::piecewise_construct, std::forward_as_tuple(id), std::forward_as_tuple(std::move(value)));
  for (auto& [id, value] : ports)
    out.emplace_back(std::piecewise_construct, std::forward_as_tuple(id), std::forward_as_tuple(std::move(value)));
  return out;
}

// The anchor as the document stands, with nothing supposed.
std::optional<geom::Pos2> ScopeView::anchor(doc::PinId pin) const { return anchor_pos_overridden(pin, {}); }

// Both the owner and its shape must be found in this scope; the rectangle comes from the overrides
// when they move the owner, else from the shape itself.
std::optional<geom::Pos2> ScopeView::anchor_pos_overridden(doc::PinId pin, const PositionOverrides& overrides) const {
  const std::optional<ShapeId> owner = owner_shape(*this, pin);
  if (!owner) return std::nullopt;
  const std::optional<shape::ShapeRef> found = shape(*owner);
  if (!found) return std::nullopt;
  const geom::Rect r = overrides.rect(*owner).value_or(found->gui_rect());
  return anchor_on(*found, pin, r, overrides.slot(pin));
}

// For many pins at once: each block's shape and all its anchors are found once and shared by its
// pins; a slot stays empty for a pin with no owner here or not held by its block.
std::vector<std::optional<geom::Pos2>> ScopeView::anchors(std::span<const doc::PinId> pins) const {
  // A child block's shape and its pins' anchors, listed in its pin order.
  struct Placed {
    ShapeItem shape;
    PinAnchors anchors;
  };
  // A block whose shape is not found keeps an empty entry, so its later pins skip without another
  // lookup.
  std::unordered_map<doc::BlockId, std::optional<Placed>> blocks;
  std::vector<std::optional<geom::Pos2>> out(pins.size());
  for (std::size_t i = 0; i < pins.size(); ++i) {
    const std::optional<ShapeId> owner = owner_shape(*this, pins[i]);
    if (!owner) continue;
    // A port's shape is its own record: nothing to share.
    if (owner->kind() != shape::ShapeKind::Rect) {
      out[i] = anchor(pins[i]);
      continue;
    }
    // The first pin of a block inserts an empty entry; only then is its shape looked up.
    auto [at, fresh] = blocks.try_emplace(*owner->block());
    if (fresh) {
      if (std::optional<shape::ShapeRef> found = shape(*owner)) {
        at->second.emplace(Placed{{*owner, std::move(*found)}, {}});
        at->second->anchors = shape_pin_anchors(std::span(&at->second->shape, 1), {});
      }
    }
    if (!at->second) continue;
    const shape::BlockShape& block = *at->second->shape.second.block();
    // The pin's index in `block.pins` is its index in the anchors, since `shape_pin_anchors` lists
    // a single block's pins in that order.
    if (const shape::BlockPin* pin = block.find_pin(pins[i]))
      out[i] = at->second->anchors[static_cast<std::size_t>(pin - block.pins.data())].second;
  }
  return out;
}

router::RouterNGBuilder router_inputs(std::span<const ShapeItem> shapes, std::optional<geom::Rect> within,
                                      const PositionOverrides& overrides, std::span<const router::Point> points) {
  router::RouterNGBuilder builder;
  router_inputs(builder, shapes, within, overrides, points);
  return builder;
}

// Counts the anchors first to reserve once, then lists each shape's in turn: every block pin in
// `pins` order at its supposed or stored slot, a port's single anchor, nothing for other shapes.
PinAnchors shape_pin_anchors(std::span<const ShapeItem> shapes, const PositionOverrides& overrides) {
  std::size_t pins = 0;
  for (const ShapeItem& shape : shapes) pins += anchors_listed(shape);
  PinAnchors out;
  out.reserve(pins);
  const OverridesByKey by_key(overrides);
  for (const auto& [id, item] : shapes) {
    const geom::Rect r = by_key.rect_or(id, item.gui_rect());
    if (const shape::BlockShape* block = item.block()) {
      const auto range = block->slot_range();
      for (const shape::BlockPin& pin : block->pins)
        out.emplace_back(pin.id, shape::BlockShape::anchor_point_at(r, by_key.slot_or(pin.id, pin.pin->slot), range));
    } else if (const shape::PortShape* port = item.port()) {
      out.emplace_back(port->id, port->anchor_point_with_rect(r));
    }
  }
  return out;
}

// A caller may pass anchors already listed; they must come from the same shapes in the same order,
// or `next` indexes another shape's pins.
void router_inputs(router::RouterNGBuilder& builder, std::span<const ShapeItem> shapes,
                   std::optional<geom::Rect> within, const PositionOverrides& overrides,
                   std::span<const router::Point> points, const PinAnchors* anchors) {
  PinAnchors own;
  if (anchors == nullptr) {
    own = shape_pin_anchors(shapes, overrides);
    anchors = &own;
  }
  // Cleared, not replaced, so a reused builder keeps its capacity but none of its earlier inputs.
  builder.blocks.clear();
  builder.seeds.clear();
  builder.points.clear();
  // Room for every shape at most: five moat rings of eight seeds, and a
  // seed per pin.
  std::size_t seeds = 0;
  // An upper bound: three shapes with 2, 0 and 1 pins reserve 3 × 40 + 3 = 123 seeds, even if some
  // fall outside `within`.
  for (const ShapeItem& shape : shapes) seeds += 5 * 8 + anchors_listed(shape);
  builder.blocks.reserve(shapes.size());
  builder.seeds.reserve(seeds);
  // Advanced before the `within` test so a skipped shape still moves past its anchors and the next
  // shape's stay aligned.
  std::size_t next = 0;  // into `anchors`, which lists each shape's pins in turn
  const OverridesByKey by_key(overrides);
  for (const ShapeItem& shape : shapes) {
    const auto& [id, item] = shape;
    const std::size_t first = next;
    next += anchors_listed(shape);
    const geom::Rect r = by_key.rect_or(id, item.gui_rect());
    // A shape not touching `within` is left out with all its pin seeds.
    if (within && !meets(r, *within)) continue;
    builder.add_block(r.min.x, r.min.y, r.max.x, r.max.y);
    for (std::size_t i = first; i < next; ++i) builder.seeds.push_back(pin_channel_seed((*anchors)[i].second, r));
  }
  builder.points.reserve(points.size());
  // Points are kept only when their cell's world position lies in `within`; with no bound all are
  // kept.
  for (const router::Point p : points)
    if (!within || inside(presentation::cell_to_world(to_grid(p)), *within)) builder.points.push_back(p);
}

// The closed router over exactly what `router_builder_within` gathers.
router::ClosedRouter ScopeView::build_router_within(std::optional<geom::Rect> within,
                                                  const PositionOverrides& overrides,
                                                  std::span<const router::Point> points) const {
  return router_builder_within(within, overrides, points).build_closed();
}

router::RouterNGBuilder ScopeView::router_builder_within(std::optional<geom::Rect> within,
                                                       const PositionOverrides& overrides,
                                                       std::span<const router::Point> points) const {
  return router_inputs(routing_shapes(), within, overrides, points);
}

// Each wire of the scope gives its known end cells, then its waypoints; a wire the document lacks
// gives none, and repeated cells are kept. `ends` is read by the same index as `ids`.
std::vector<router::Point> ScopeView::wire_lattice_points() const {
  const doc::Document& doc = read().doc;
  const std::vector<doc::RouteId> ids = scope_route_ids();
  const std::vector<WireEndCells> ends = wire_end_cells(*this, ids);
  std::vector<router::Point> lattice;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const doc::Route* route = doc.route(ids[i]);
    if (route == nullptr) continue;
    for (const std::optional<doc::GridPoint>& end : {ends[i].from, ends[i].to})
      if (end) lattice.push_back(to_router(*end));
    for (const doc::Waypoint& w : route->waypoints) lattice.push_back(to_router(w.pos));
  }
  return lattice;
}

// Goes through the presentation's kept inputs rather than building afresh.
ScratchRouter ScopeView::scratch_closed_router(std::span<const router::Point> points,
                                             std::span<const router::ChannelSeed> seeds) const {
  return cached_scratch_closed_router(*this, points, seeds);
}

// Finds a child block with a free pin slot whose new anchor lands on the head's cell, and returns
// that anchor's channel seed; among several such blocks the lowest id wins.
std::optional<router::ChannelSeed> ScopeView::free_slot_seed(geom::Pos2 head) const {
  const doc::DocView view = read();
  const doc::BlockIndex* members = view.index.scope(scope_key());
  if (members == nullptr) return std::nullopt;
  const doc::GridPoint cell = doc::grid_point_of(head);
  std::optional<doc::BlockId> found;
  std::optional<router::ChannelSeed> seed;
  for (const doc::BlockId id : members->children) {
    // A block with a higher id than one already found cannot win, so it is not examined.
    if (found && *found < id) continue;
    const doc::Block* record = view.doc.block(id);
    if (record == nullptr) continue;
    // The cell column beyond either edge, where the block's anchors stand.
    const std::int64_t left = record->rect.top_left.x;
    const std::int64_t right = left + record->rect.size.w;
    std::optional<doc::PinSide> side;
    if (cell.x == left - 1) side = doc::PinSide::West;
    else if (cell.x == right + 1) side = doc::PinSide::East;
    if (!side) continue;
    const geom::Rect r = shape::world_rect(record->rect);
    // Cells below the first pin row, a whole number of slots.
    const std::int64_t below = std::int64_t{cell.y} - doc::grid_point_of({r.min.x, geom::grid::pin_row(r.min.y, 0)}).y;
    if (below < 0 || below % geom::grid::LADDER_STEP_CELLS != 0) continue;
    // A cell three ladder steps below the first row is row 3.
    const std::int64_t row = below / geom::grid::LADDER_STEP_CELLS;
    const shape::BlockShape shape = shape_of_block(id, *record);
    const auto [lo, hi] = shape.slot_range();
    // A block with no pins has no shift to account for.
    const std::int64_t shift = shape.pins.empty() ? 0 : shape::resize_pin_shift(lo, hi, r.max.y - r.min.y);
    // The slot whose row the cell is on, counted with the pins' shift or
    // without it (a new pin may change the shift); the anchor decides.
    for (const std::int64_t offset : {row, row + shift}) {
      // A slot beyond the block's capacity cannot take a new pin.
      if (offset > std::int64_t{edit::capacity(*record)}) continue;
      const doc::PinSlot slot{*side, static_cast<std::uint32_t>(offset)};
      // A slot some pin already holds is not free.
      if (std::ranges::any_of(shape.pins, [&](const shape::BlockPin& p) { return p.pin->slot == slot; })) continue;
      const geom::Pos2 anchor = shape.new_pin_anchor_point(r, slot);
      // Only an anchor on the head's own cell confirms the slot, which settles between the shifted
      // and unshifted count.
      if (doc::grid_point_of(anchor) != cell) continue;
      found = id;
      seed = pin_channel_seed(anchor, r);
      break;
    }
  }
  return seed;
}

}  // namespace quernel::editor::widget
