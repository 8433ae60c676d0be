/*
 * Works out which shapes and wires of the drawing's scope a set of edits raises to the foreground.
 * written maps each op's target to a shape (a block's rect, or whatever shape a pin stands on) or
 * to a wire, ignoring other targets. derive then adds each scope wire with an end standing on a
 * raised shape, and each drawn wire that a raised shape's rectangle crosses or hugs.
 * also_disturbed_by later adds the wires that another rectangle disturbs. Disturbance is judged
 * only on geometry in the presentation, so a wire without geometry is never added that way.
 */
#include "editor/widget/foreground.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>
#include <variant>

#include "doc/entity_ref.h"
#include "editor/widget/drawing.h"
#include "geom/grid.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;

// The shape a pin stands on in the drawing's scope: a pin of the scope
// itself is one of its ports, any other pin stands on its owner block. A
// root pin seen from inside a block names block 0, no shape of the scope.
std::optional<ShapeId> standing_shape(doc::PinId id, const Drawing& drawing) {
  // An unknown pin stands on nothing.
  const doc::Pin* pin = drawing.read().doc.pin(id);
  if (pin == nullptr) return std::nullopt;
  if (pin->owner == drawing.scope_key()) return ShapeId::port(id);
  return ShapeId::rect(pin->owner);
}

// Edges are axis-aligned: a vertical edge crosses when its x lies within [x0, x1] inclusive and
// its y span overlaps the block strictly inside (y0, y1). For example, with y0 = 0 and y1 = 4, an
// edge from (3, 4) to (3, 9) fails min 4 < 4: touching the border is no crossing. Equal y means
// horizontal, and the test is mirrored.
bool crosses(const router::Block& r, const presentation::RouteEdge& e) {
  const std::int32_t xa = e.start.x, ya = e.start.y, xb = e.end.x, yb = e.end.y;
  if (ya != yb) return r.x0 <= xa && xa <= r.x1 && r.y0 < std::max(ya, yb) && std::min(ya, yb) < r.y1;
  return r.y0 <= ya && ya <= r.y1 && r.x0 < std::max(xa, xb) && std::min(xa, xb) < r.x1;
}

// The scope's wires that have geometry in the presentation, ascending.
using DrawnWires = std::vector<std::pair<doc::RouteId, const presentation::RouteGeometry*>>;

// Keeps the order of `ids` and skips wires that have no geometry.
DrawnWires drawn_wires(const std::vector<doc::RouteId>& ids, const Drawing& drawing) {
  DrawnWires out;
  out.reserve(ids.size());
  for (const doc::RouteId id : ids)
    if (const presentation::RouteGeometry* geometry = drawing.presentation.route(id)) out.emplace_back(id, geometry);
  return out;
}

// Adds to `routes` every drawn wire not yet in it that the rectangle
// disturbs.
void raise_disturbed(std::set<doc::RouteId>& routes, const geom::Rect& rect, const DrawnWires& wires) {
  // Converted to cells once, not once per wire.
  const router::Block cells = cell_rect(rect);
  for (const auto& [id, geometry] : wires)
    if (!routes.contains(id) && disturbs(cells, *geometry)) routes.insert(id);
}

}  // namespace

// Each corner is converted by cells_of on its own.
router::Block cell_rect(const geom::Rect& rect) {
  using geom::grid::cells_of;
  return router::Block{cells_of(rect.min.x), cells_of(rect.min.y), cells_of(rect.max.x), cells_of(rect.max.y)};
}

// A wire is disturbed if any of its edges crosses the cells or runs within HUG_CELLS of them.
bool disturbs(const router::Block& cells, const presentation::RouteGeometry& geometry) {
  return std::any_of(geometry.edges.begin(), geometry.edges.end(), [&](const auto& entry) {
    const presentation::RouteEdge& e = entry.second;
    return crosses(cells, e) || cells.hugs_wire(e.start.x, e.start.y, e.end.x, e.end.y, HUG_CELLS);
  });
}

Foreground Foreground::written(std::span<const doc::OpCodes> ops, const Drawing& drawing) {
  std::set<ShapeId> shapes;
  std::set<doc::RouteId> routes;
  for (const doc::OpCodes& op : ops) {
    const doc::EntityRef target = op.target();
    if (const auto* block = std::get_if<doc::BlockId>(&target.target)) {
      shapes.insert(ShapeId::rect(*block));
    } else if (const auto* pin = std::get_if<doc::PinId>(&target.target)) {
      // A pin that is unknown, or that stands on no shape, raises nothing.
      if (const auto shape = standing_shape(*pin, drawing)) shapes.insert(*shape);
    } else if (const auto* route = std::get_if<doc::RouteId>(&target.target)) {
      routes.insert(*route);
    }
  }
  return derive(std::move(shapes), std::move(routes), drawing);
}

Foreground Foreground::derive(std::set<ShapeId> shapes, std::set<doc::RouteId> routes, const Drawing& drawing) {
  Foreground out{std::move(shapes), std::move(routes)};
  // Anchoring is checked for every scope wire. Disturbance is then checked only for raised shapes
  // found in this scope, using their gui_rect.
  const std::vector<doc::RouteId> ids = drawing.scope_route_ids();
  for (const doc::RouteId id : ids)
    if (out.anchored_to_a_raised_shape(id, drawing)) out.routes.insert(id);
  const DrawnWires wires = drawn_wires(ids, drawing);
  for (const ShapeId id : out.shapes)
    if (const auto found = drawing.shape(id)) raise_disturbed(out.routes, found->gui_rect(), wires);
  return out;
}

void Foreground::also_disturbed_by(const geom::Rect& rect, const Drawing& drawing) {
  raise_disturbed(routes, rect, drawn_wires(drawing.scope_route_ids(), drawing));
}

bool Foreground::anchored_to_a_raised_shape(doc::RouteId id, const Drawing& drawing) const {
  const doc::Route* route = drawing.read().doc.route(id);
  if (route == nullptr) return false;
  // Either end is enough.
  for (const doc::PinId end : {route->from, route->to}) {
    const auto shape = standing_shape(end, drawing);
    if (shape && shapes.contains(*shape)) return true;
  }
  return false;
}

}  // namespace quernel::editor::widget
