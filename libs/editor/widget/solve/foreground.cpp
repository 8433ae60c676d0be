#include "editor/widget/solve/foreground.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>
#include <variant>

#include "doc/entity_ref.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/widget/view/scope_view.h"
#include "geom/grid.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;

// The shape a pin stands on in the drawing's scope: a pin of the scope
// itself is one of its ports, any other pin stands on its owner block. A
// root pin seen from inside a block names block 0, no shape of the scope.
std::optional<ShapeId> standing_shape(doc::PinId id, const ScopeView& drawing) {
  const doc::Pin* pin = drawing.read().doc.pin(id);
  if (pin == nullptr) return std::nullopt;
  if (pin->owner == drawing.scope_key()) return ShapeId::port(id);
  return ShapeId::rect(pin->owner);
}

bool crosses(const router::Block& r, const presentation::RouteEdge& e) {
  const std::int32_t xa = e.start.x, ya = e.start.y, xb = e.end.x, yb = e.end.y;
  if (ya != yb) return r.x0 <= xa && xa <= r.x1 && r.y0 < std::max(ya, yb) && std::min(ya, yb) < r.y1;
  return r.y0 <= ya && ya <= r.y1 && r.x0 < std::max(xa, xb) && std::min(xa, xb) < r.x1;
}

// A box in cells, 64 bits wide so that growing it by the hugging reach
// cannot overflow near the 32-bit limits. Empty when lo > hi.
struct Box {
  std::int64_t x_lo = 1, y_lo = 1, x_hi = 0, y_hi = 0;
};

// The box of every edge end of a wire; empty for a wire without edges.
Box edge_box(const presentation::RouteGeometry& geometry) {
  Box box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const auto& [key, e] : geometry.edges)
    for (const doc::GridPoint p : {e.start, e.end}) {
      box.x_lo = std::min<std::int64_t>(box.x_lo, p.x);
      box.x_hi = std::max<std::int64_t>(box.x_hi, p.x);
      box.y_lo = std::min<std::int64_t>(box.y_lo, p.y);
      box.y_hi = std::max<std::int64_t>(box.y_hi, p.y);
    }
  return box;
}

// Where an edge must reach to cross or hug the cell rectangle: its corners
// in either order, grown by the hugging reach. Every edge that disturbs the
// rectangle has a point in each of the two ranges, so a wire whose box
// misses them is never disturbed.
Box reach(const router::Block& r) {
  return {std::int64_t{std::min(r.x0, r.x1)} - HUG_CELLS, std::int64_t{std::min(r.y0, r.y1)} - HUG_CELLS,
          std::int64_t{std::max(r.x0, r.x1)} + HUG_CELLS, std::int64_t{std::max(r.y0, r.y1)} + HUG_CELLS};
}

bool meets(const Box& a, const Box& b) {
  return a.x_lo <= b.x_hi && b.x_lo <= a.x_hi && a.y_lo <= b.y_hi && b.y_lo <= a.y_hi;
}

// The scope's wires that have geometry in the presentation, ascending, each
// with the box of its edges. Whether the read document holds a wire is only
// asked of the wires a rectangle disturbs (`raise_disturbed`).
struct DrawnWire {
  doc::RouteId id;
  const presentation::RouteGeometry* geometry;
  Box box;
};
using DrawnWires = std::vector<DrawnWire>;

DrawnWires drawn_wires(const ScopeView& drawing) {
  DrawnWires out;
  const doc::BlockIndex* members = drawing.read().index.scope(drawing.scope_key());
  if (members == nullptr) return out;
  out.reserve(members->routes.size());
  for (const doc::RouteId id : members->routes)
    if (const presentation::RouteGeometry* geometry = drawing.presentation.route(id))
      if (!geometry->edges.empty()) out.push_back({id, geometry, edge_box(*geometry)});
  return out;
}

// Adds to `routes` every drawn wire of the read document not yet in it that
// the rectangle disturbs, of those `near` hands out (every drawn wire whose
// box meets the rectangle's reach among them).
template <class Near>
void raise_disturbed(std::set<doc::RouteId>& routes, const geom::Rect& rect, Near&& near,
                     const doc::Document& document) {
  const router::Block cells = cell_rect(rect);
  const Box reached = reach(cells);
  near(reached, [&](const DrawnWire& wire) {
    if (meets(wire.box, reached) && !routes.contains(wire.id) && disturbs(cells, *wire.geometry) &&
        document.route(wire.id) != nullptr)
      routes.insert(wire.id);
  });
}

// The drawn wires a box may meet, handed out as `drawn_wires` lists them.
// Where the sites of the laid geometry file the scope, those filed near
// the box and those previews wrote over since (the only ones drawn
// otherwise than filed); else, or where the box spans too many tiles, every
// drawn wire, measured once.
class NearWires {
 public:
  NearWires(const ScopeView& drawing, const LaidGeometry* laid) : drawing_(drawing) {
    if (laid != nullptr && laid->sites != nullptr && laid->sites_file_scope) laid_ = laid;
  }

  template <class F>
  void operator()(const Box& box, F&& f) {
    if (laid_ != nullptr && hand_filed(box, f)) return;
    if (!all_) all_ = drawn_wires(drawing_);
    for (const DrawnWire& wire : *all_) f(wire);
  }

 private:
  template <class F>
  bool hand_filed(const Box& box, F& f) const {
    const auto cell = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    const presentation::CellBox asked{cell(box.x_lo), cell(box.y_lo), cell(box.x_hi), cell(box.y_hi)};
    const std::optional<std::vector<doc::RouteId>> filed =
        laid_->sites->wires.near_all(drawing_.scope_key().value, std::span(&asked, 1));
    if (!filed) return false;
    const doc::BlockIndex* members = drawing_.read().index.scope(drawing_.scope_key());
    if (members == nullptr) return true;
    const auto hand = [&](doc::RouteId id) {
      if (!members->routes.contains(id)) return;
      const presentation::RouteGeometry* geometry = drawing_.presentation.route(id);
      if (geometry != nullptr && !geometry->edges.empty()) f(DrawnWire{id, geometry, edge_box(*geometry)});
    };
    for (const doc::RouteId id : *filed) hand(id);
    if (laid_->rewritten != nullptr)
      for (const doc::RouteId id : *laid_->rewritten)
        if (!std::ranges::binary_search(*filed, id)) hand(id);
    return true;
  }

  const ScopeView& drawing_;
  const LaidGeometry* laid_ = nullptr;
  std::optional<DrawnWires> all_;
};

// The held pins whose standing shape is raised, or none when some raised
// block has no entry in the index (its pins, if any, are filed nowhere and
// only a walk over the wires finds them).
std::optional<std::vector<doc::PinId>> raised_pins(const std::set<ShapeId>& shapes, const ScopeView& drawing) {
  const doc::DocView view = drawing.read();
  std::vector<doc::PinId> out;
  for (const ShapeId shape : shapes) {
    if (const auto port = shape.port()) {
      const doc::Pin* pin = view.doc.pin(*port);
      if (pin != nullptr && pin->owner == drawing.scope_key()) out.push_back(*port);
    } else if (shape.kind() == shape::ShapeKind::Rect) {
      const doc::BlockId block = *shape.block();
      if (block == drawing.scope_key()) continue;
      const doc::BlockIndex* owned = view.index.scope(block);
      if (owned == nullptr) return std::nullopt;
      for (const doc::PinId id : owned->pins)
        if (const doc::Pin* pin = view.doc.pin(id); pin != nullptr && pin->owner == block) out.push_back(id);
    }
  }
  return out;
}

// Adds every scope wire with an end on a raised shape: through the index of
// the wires ending on each raised pin, else by asking every scope wire.
void raise_anchored(Foreground& out, const ScopeView& drawing) {
  const doc::DocView view = drawing.read();
  const doc::BlockIndex* members = view.index.scope(drawing.scope_key());
  if (members == nullptr) return;
  const auto pins = raised_pins(out.shapes, drawing);
  if (!pins) {
    for (const doc::RouteId id : drawing.scope_route_ids())
      if (out.anchored_to_a_raised_shape(id, drawing)) out.routes.insert(id);
    return;
  }
  for (const doc::PinId pin : *pins) {
    const doc::PinIndex* ending = view.index.pin(pin);
    if (ending == nullptr) continue;
    for (const doc::RouteId id : ending->routes) {
      if (!members->routes.contains(id)) continue;
      const doc::Route* route = view.doc.route(id);
      if (route != nullptr && (route->from == pin || route->to == pin)) out.routes.insert(id);
    }
  }
}

}  // namespace

router::Block cell_rect(const geom::Rect& rect) {
  using geom::grid::cells_of;
  return router::Block{cells_of(rect.min.x), cells_of(rect.min.y), cells_of(rect.max.x), cells_of(rect.max.y)};
}

bool disturbs(const router::Block& cells, const presentation::RouteGeometry& geometry) {
  return std::any_of(geometry.edges.begin(), geometry.edges.end(), [&](const auto& entry) {
    const presentation::RouteEdge& e = entry.second;
    return crosses(cells, e) || cells.hugs_wire(e.start.x, e.start.y, e.end.x, e.end.y, HUG_CELLS);
  });
}

Foreground Foreground::written(std::span<const doc::OpCodes> ops, const ScopeView& drawing,
                               std::span<const geom::Rect> vacated, const LaidGeometry* laid) {
  std::set<ShapeId> shapes;
  std::set<doc::RouteId> routes;
  for (const doc::OpCodes& op : ops) {
    const doc::EntityRef target = op.target();
    if (const auto* block = std::get_if<doc::BlockId>(&target.target)) {
      shapes.insert(ShapeId::rect(*block));
    } else if (const auto* pin = std::get_if<doc::PinId>(&target.target)) {
      if (const auto shape = standing_shape(*pin, drawing)) shapes.insert(*shape);
    } else if (const auto* route = std::get_if<doc::RouteId>(&target.target)) {
      routes.insert(*route);
    }
  }
  return derive(std::move(shapes), std::move(routes), drawing, vacated, laid);
}

Foreground Foreground::derive(std::set<ShapeId> shapes, std::set<doc::RouteId> routes, const ScopeView& drawing,
                              std::span<const geom::Rect> also, const LaidGeometry* laid) {
  Foreground out{std::move(shapes), std::move(routes)};
  raise_anchored(out, drawing);
  NearWires near(drawing, laid);
  const doc::Document& document = drawing.read().doc;
  for (const ShapeId id : out.shapes)
    if (const auto found = drawing.shape(id)) raise_disturbed(out.routes, found->gui_rect(), near, document);
  for (const geom::Rect& rect : also) raise_disturbed(out.routes, rect, near, document);
  return out;
}

void Foreground::also_disturbed_by(const geom::Rect& rect, const ScopeView& drawing) {
  NearWires every(drawing, nullptr);
  raise_disturbed(routes, rect, every, drawing.read().doc);
}

bool Foreground::anchored_to_a_raised_shape(doc::RouteId id, const ScopeView& drawing) const {
  const doc::Route* route = drawing.read().doc.route(id);
  if (route == nullptr) return false;
  for (const doc::PinId end : {route->from, route->to}) {
    const auto shape = standing_shape(end, drawing);
    if (shape && shapes.contains(*shape)) return true;
  }
  return false;
}

}  // namespace quernel::editor::widget
