#include "editor/widget/hit/anchor_pick.h"

#include "editor/widget/hit/hit_sites.h"
#include "editor/widget/hit/hit_target.h"

namespace quernel::editor::widget {
namespace {

// Where a wire attaches to the pin: the far end of its stub. A block's pins
// ride up together on a block too short for them; a port's wire leaves one
// cell below the port's top, beyond the end it faces.
std::optional<geom::Pos2> stub_far_end(const PinSite& site) {
  if (const shape::BlockShape* block = site.shape->block())
    return block->anchor_point_with_rect(block->rect(), site.id);
  if (const shape::PortShape* port = site.shape->port()) return port->anchor_point_with_rect(port->body());
  return std::nullopt;
}

bool snaps(const PinSite& site, geom::Pos2 pos) {
  if (const auto end = stub_far_end(site); end && pos.distance(*end) < ROUTE_HIT_MARGIN) return true;
  const auto stub = site.shape->pin_stub_rect(site.id);
  return stub && holds(*stub, pos, ROUTE_HIT_MARGIN);
}

}  // namespace

std::optional<doc::PinId> anchor_at_pos(const ScopeView& drawing, geom::Pos2 pos) {
  const std::vector<ShapeItem> topmost = topmost_at(drawing, pos);
  for (const PinSite& site : pin_sites(topmost))
    if (snaps(site, pos)) return site.id;
  return std::nullopt;
}

std::vector<doc::PinId> pins_in_rect(const ScopeView& drawing, const geom::Rect& marquee) {
  std::vector<doc::PinId> out;
  for (const auto& [id, shape] : drawing.shape_candidates(marquee)) {
    const shape::BlockShape* block = shape.block();
    if (block == nullptr) continue;
    for (const shape::BlockPin& pin : block->pins)
      if (const auto stub = shape.pin_stub_rect(pin.id); stub && stub->intersects(marquee)) out.push_back(pin.id);
  }
  return out;
}

}  // namespace quernel::editor::widget
