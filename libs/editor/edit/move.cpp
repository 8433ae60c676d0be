#include "editor/edit/move.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/cell_snap.h"
#include "editor/edit/extent.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/standing.h"
#include "editor/edit/translate.h"
#include "editor/edit/trimmed_approach.h"
#include "geom/grid.h"

namespace quernel::editor::edit {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

template <class T>
void sort_unique(std::vector<T>& v) {
  std::ranges::sort(v);
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

template <class T>
bool holds(const std::vector<T>& sorted, T value) {
  return std::binary_search(sorted.begin(), sorted.end(), value);
}

// What a group move takes along besides its members.
struct Riders {
  // The scopes the moved blocks and ports stand in.
  std::vector<doc::BlockId> scopes;
  // The pins of moved blocks and the pins of moved ports.
  std::vector<doc::PinId> pins;
  // The wires ending on any of those pins, ascending.
  std::vector<doc::RouteId> wires;
};

Riders riders(const doc::DocView& view, std::span<const ShapeId> shapes) {
  Riders out;
  for (const ShapeId id : shapes) {
    if (id.kind() == ShapeKind::Rect) {
      const doc::BlockId block_id{id.number()};
      const doc::Block* block = view.doc.block(block_id);
      if (block == nullptr) continue;
      out.scopes.push_back(block->parent);
      if (const doc::BlockIndex* members = view.index.scope(block_id))
        out.pins.insert(out.pins.end(), members->pins.begin(), members->pins.end());
    } else if (const auto pin_id = id.port()) {
      const doc::Pin* pin = view.doc.pin(*pin_id);
      if (pin == nullptr) continue;
      out.scopes.push_back(pin->owner);
      out.pins.push_back(*pin_id);
    }
  }
  sort_unique(out.scopes);
  sort_unique(out.pins);
  for (const doc::PinId pin : out.pins)
    if (const doc::PinIndex* at = view.index.pin(pin)) out.wires.insert(out.wires.end(), at->routes.begin(), at->routes.end());
  sort_unique(out.wires);
  return out;
}

// The wires' new corners, pushed when they changed; false (and nothing
// pushed) when a shifted corner would leave the extent.
bool repair_wires(const doc::DocView& view, const Riders& riders, doc::GridVec cells, doc::CommitBuilder& builder) {
  if (riders.scopes.empty()) return true;
  for (const doc::RouteId id : riders.wires) {
    const doc::Route* wire = view.doc.route(id);
    // Wires inside a moved block end on its pins too, but stand still.
    if (wire == nullptr || !holds(riders.scopes, wire->owner)) continue;
    // A wire with an end that is gone cannot be written; it keeps its corners.
    if (!stands(view.doc, id)) continue;
    const bool from = holds(riders.pins, wire->from);
    const bool to = holds(riders.pins, wire->to);
    std::vector<doc::Waypoint> corners;
    if (from && to) {
      auto shifted = moved(wire->waypoints, cells);
      if (!shifted) return false;
      corners = std::move(*shifted);
    } else if (from || to) {
      corners = trimmed_approach(wire->waypoints, to ? WireEnd::To : WireEnd::From);
      // Corners stored out of the extent are not written back.
      if (!in_extent(corners)) continue;
    } else {
      continue;
    }
    if (corners != wire->waypoints) builder.push(doc::op::update(id, doc::RouteUpdate::Waypoints{std::move(corners)}));
  }
  return true;
}

}  // namespace

void move_shape(const doc::DocView& view, ShapeId shape, float dx, float dy, doc::CommitBuilder& builder,
                std::optional<StandingBlocks> standing) {
  const doc::GridVec cells = snap_delta(dx, dy);
  const ShapeId one[] = {shape};
  if (!move_conflicts(view, one, Moving::Alone, dx, dy, standing).empty()) return;
  const bool free = shape.kind() == ShapeKind::Image || shape.kind() == ShapeKind::Icon;
  using geom::grid::cells_to_px;
  const geom::Vec2 px = free ? geom::Vec2{dx, dy} : geom::Vec2{cells_to_px(cells.x), cells_to_px(cells.y)};
  translate(view.doc, shape, Delta{cells, px}, builder);
}

void move_group(const doc::DocView& view, std::span<const ShapeId> shapes, float dx, float dy,
                doc::CommitBuilder& builder, std::optional<StandingBlocks> standing_blocks) {
  const doc::GridVec cells = snap_delta(dx, dy);
  if (!move_conflicts(view, shapes, Moving::Group, dx, dy, standing_blocks).empty()) return;
  const Delta delta{cells, {geom::grid::cells_to_px(cells.x), geom::grid::cells_to_px(cells.y)}};

  std::vector<doc::BlockId> blocks;
  for (const ShapeId id : shapes)
    if (id.kind() == ShapeKind::Rect) blocks.push_back(doc::BlockId{id.number()});
  sort_unique(blocks);

  const std::size_t mark = builder.ops.size();
  const auto refuse = [&] { builder.ops.erase(builder.ops.begin() + static_cast<std::ptrdiff_t>(mark), builder.ops.end()); };
  std::unordered_set<ShapeId> done;
  done.reserve(shapes.size());
  BlockStanding standing(view.doc);
  for (const ShapeId id : shapes) {
    // A block's translation already carries its icon.
    if (id.kind() == ShapeKind::Icon && holds(blocks, doc::BlockId{id.number()})) continue;
    if (!done.insert(id).second) continue;
    if (!try_translate(view.doc, id, delta, builder, standing)) return refuse();
  }
  if (!repair_wires(view, riders(view, shapes), cells, builder)) return refuse();
}

}  // namespace quernel::editor::edit
