/*
 * Builds the candidate lists the hit passes walk. topmost_at reverses the drawing's shape
 * candidates at a point, so later-drawn shapes are tested first. pin_sites flattens those
 * candidates into pin sites that point back into the list, and pin_target turns a site into a hit
 * answer. icons_at asks the spatial index for icons under the point when there is one, and
 * otherwise takes every icon.
 */
#include "editor/widget/hit/hit_sites.h"

#include <algorithm>

#include "editor/widget/hit/spatial.h"

namespace quernel::editor::widget {

std::vector<ShapeItem> topmost_at(const ScopeView& drawing, geom::Pos2 pos) {
  std::vector<ShapeItem> out = drawing.shape_candidates(geom::Rect{pos, pos});
  // The candidates come in layer order; reversing them puts the last-drawn shape first, so the
  // first one that holds the point is the one on top.
  std::reverse(out.begin(), out.end());
  return out;
}

Layer<shape::Artwork> icons_at(const ScopeView& drawing, geom::Pos2 pos) {
  if (drawing.spatial == nullptr) return drawing.icons();
  std::vector<shape::ShapeId> ids;
  for (const Entry& entry : drawing.spatial->query(geom::Rect{pos, pos}))
    if (const shape::ShapeId* id = entry.id.shape(); id != nullptr && id->kind() == shape::ShapeKind::Icon)
      ids.push_back(*id);
  // Sorting gives the ascending order the icon pass relies on, since there the last icon that
  // holds the point wins.
  std::sort(ids.begin(), ids.end());
  Layer<shape::Artwork> out;
  for (const shape::ShapeId id : ids)
    if (auto found = drawing.shape(id)) out.emplace_back(id, *found->artwork());
  return out;
}

std::vector<PinSite> pin_sites(std::span<const ShapeItem> candidates) {
  std::vector<PinSite> out;
  for (const auto& [id, shape] : candidates) {
    if (const shape::BlockShape* block = shape.block())
      for (const shape::BlockPin& p : block->pins) out.push_back({&shape, p.id, p.pin});
    else if (const shape::PortShape* port = shape.port())
      out.push_back({&shape, port->id, port->pin});
  }
  return out;
}

HitTarget pin_target(const PinSite& site, PinPart part) {
  // The row offset is in pixels: a slot offset of 2 becomes 2 * LADDER_STEP.
  return {HitTarget::Pin{site.id, part, static_cast<float>(site.pin->slot.offset) * geom::grid::LADDER_STEP, site.pin->slot.side}};
}

}  // namespace quernel::editor::widget
