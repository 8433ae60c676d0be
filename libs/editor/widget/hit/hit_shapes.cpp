#include "editor/widget/hit/hit_shapes.h"

#include "editor/render/block.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;

// An area is hit within 3.75 px of its outline, on either side of it.
constexpr float AREA_OUTLINE_REACH = 3.75f;
// ... or strictly nearer than this to its title handle.
constexpr float AREA_HANDLE_REACH = 12.0f;

bool area_holds(const shape::AreaShape& area, geom::Pos2 pos) {
  const geom::Rect r = area.rect();
  if (holds(r, pos, AREA_OUTLINE_REACH) && !holds(render::shrink(r, AREA_OUTLINE_REACH), pos)) return true;
  const shape::ShapeRef as_ref{area};
  const std::optional<geom::Pos2> handle = as_ref.title_anchor();
  return handle && pos.distance(*handle) < AREA_HANDLE_REACH;
}

}  // namespace

std::optional<HitTarget> stub_among(std::span<const PinSite> sites, geom::Pos2 pos) {
  for (const PinSite& site : sites)
    if (const auto stub = site.shape->pin_stub_rect(site.id); stub && holds(*stub, pos))
      return pin_target(site, PinPart::Stub);
  return std::nullopt;
}

std::optional<HitTarget> port_body_among(std::span<const ShapeItem> topmost, geom::Pos2 pos) {
  // Topmost first is the highest id first: the first hit is the last one in
  // the scope's order. Every port is a candidate where its body lies.
  for (const auto& [id, shape] : topmost)
    if (const shape::PortShape* port = shape.port(); port != nullptr && holds(port->body(), pos))
      return HitTarget{HitTarget::PortBody{port->id}};
  return std::nullopt;
}

std::optional<HitTarget> port_body_at(const ScopeView& drawing, geom::Pos2 pos) {
  return port_body_among(topmost_at(drawing, pos), pos);
}

std::optional<HitTarget> route_edge_among(const ScopeView& drawing,
                                          std::span<const std::pair<doc::RouteId, Wire>> routes, geom::Pos2 pos) {
  std::optional<doc::RouteId> best;
  float nearest = 0.0f;
  for (const auto& [id, wire] : routes) {
    const presentation::RouteGeometry* geometry = drawing.presentation.route(id);
    if (geometry == nullptr) continue;
    const std::optional<float> d = geometry->hovered_edge_distance(pos);
    // Hovered distances are never NaN nor negative, where `<` is the total
    // order; only a strictly nearer wire replaces an earlier one.
    if (d && (!best || *d < nearest)) {
      best = id;
      nearest = *d;
    }
  }
  if (!best) return std::nullopt;
  return HitTarget{HitTarget::Route{*best}};
}

std::optional<ShapeId> shape_among(const ScopeView& drawing, std::span<const ShapeItem> topmost, geom::Pos2 pos) {
  std::optional<ShapeId> last;
  for (const auto& [id, icon] : icons_at(drawing, pos))
    if (holds(icon.rect, pos)) last = id;
  if (last) return last;
  for (const auto& [id, area] : drawing.areas())
    if (area_holds(area, pos)) last = id;
  if (last) return last;
  // Images, then texts, ports and blocks: topmost first puts the images
  // ahead, the highest id first, so the first rectangle that holds the
  // point is the answer of both the image step and the one after it.
  for (const auto& [id, shape] : topmost)
    if (holds(shape.gui_rect(), pos)) return id;
  return std::nullopt;
}

std::optional<ShapeId> shape_at_pos(const ScopeView& drawing, geom::Pos2 pos) {
  return shape_among(drawing, topmost_at(drawing, pos), pos);
}

}  // namespace quernel::editor::widget
