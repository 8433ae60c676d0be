// The drawing's moves: one shape, a group of shapes with the wires they
// carry, and the trimming of wires whose one end rode a move.

#include "editor/widget/drawing_movement.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editor/edit/cell_snap.h"
#include "editor/edit/move.h"
#include "editor/edit/route_edit.h"
#include "editor/edit/trimmed_approach.h"
#include "editor/gesture/edit_names.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::widget {

std::int32_t moved_cells(float px) { return geom::grid::cells_of(geom::grid::cells_to_px(geom::grid::cells_of(px))); }

MovedSet moved_set_and_delta(std::span<const shape::ShapeId> items, float dx, float dy) {
  MovedSet moved;
  for (const shape::ShapeId id : items)
    if (id.kind() == shape::ShapeKind::Rect) moved.blocks.insert(*id.block());
  for (const shape::ShapeId id : items)
    if (const auto port = id.port()) moved.ports.insert(*port);
  moved.delta = {moved_cells(dx), moved_cells(dy)};
  return moved;
}

std::unordered_set<doc::PinId> Drawing::riding_pins(const std::unordered_set<doc::BlockId>& blocks,
                                                    const std::unordered_set<doc::PinId>& ports) const {
  std::unordered_set<doc::PinId> riding = ports;
  for (const doc::BlockId block : blocks)
    for (const auto& [id, pin] : block_pins(block)) riding.insert(id);
  return riding;
}

// The drop tests read the scope's blocks from the layer the scene drew,
// where it is the document's.
void Drawing::move_shapes(std::span<const shape::ShapeId> shapes, geom::Vec2 delta) {
  author(gesture::edit_name::MOVE_SHAPES, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::move_group(view, shapes, delta.x, delta.y, builder, standing_blocks(view.doc));
  });
}

void Drawing::move_shape(shape::ShapeId shape, geom::Vec2 delta) {
  author(gesture::edit_name::MOVE_SHAPE, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::move_shape(view, shape, delta.x, delta.y, builder, standing_blocks(view.doc));
  });
}

void Drawing::trim_partial_route_approaches(std::span<const shape::ShapeId> items) {
  const MovedSet moved = moved_set_and_delta(items, 0.0f, 0.0f);
  trim_approaches(riding_pins(moved.blocks, moved.ports));
}

void Drawing::trim_approaches(const std::unordered_set<doc::PinId>& riding) {
  if (riding.empty()) return;

  // Wires of the scope with exactly one riding end, by ascending id, and
  // that end. Only wires ending on a riding pin can qualify: the index's
  // wires per pin find them without a walk over the scope's wires.
  std::vector<std::pair<doc::RouteId, edit::WireEnd>> partial;
  {
    const doc::DocView view = read();
    const doc::BlockIndex* members = scope_members();
    std::vector<doc::RouteId> ending;
    for (const doc::PinId pin : riding)
      if (const doc::PinIndex* at = view.index.pin(pin))
        for (const doc::RouteId id : at->routes) ending.push_back(id);
    std::sort(ending.begin(), ending.end());
    ending.erase(std::unique(ending.begin(), ending.end()), ending.end());
    for (const doc::RouteId id : ending) {
      const doc::Route* route = members != nullptr && members->routes.contains(id) ? view.doc.route(id) : nullptr;
      if (route == nullptr) continue;
      const bool from = riding.contains(route->from);
      const bool to = riding.contains(route->to);
      if (from != to) partial.emplace_back(id, from ? edit::WireEnd::From : edit::WireEnd::To);
    }
  }

  for (const auto& [id, end] : partial) {
    // Read again: the trims of the wires before it are in the prediction.
    const doc::Route* route = read().doc.route(id);
    if (route == nullptr) continue;
    const std::vector<doc::Waypoint> corners = edit::trimmed_approach(route->waypoints, end);
    author(gesture::edit_name::TRIM_PARTIAL_ROUTE_APPROACHES, [&](doc::DocView view, doc::CommitBuilder& builder) {
      edit::commit_route_edit(view.doc, edit::RouteEdit{corners, {}, id}, builder);
    });
  }
}

}  // namespace quernel::editor::widget
