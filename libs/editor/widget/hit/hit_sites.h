#pragma once
// What the hit tests walk: the candidate shapes at the pointer, topmost
// first, the pins they draw in the order the pin passes visit them, and the
// box test every pass shares.

#include <span>
#include <vector>

#include "doc/id.h"
#include "doc/pin.h"
#include "editor/shape/shape_ref.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/hit/hit_target.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

// The rectangle grown by `by` on every side.
constexpr geom::Rect grown(const geom::Rect& r, float by) {
  return {{r.min.x - by, r.min.y - by}, {r.max.x + by, r.max.y + by}};
}

// The box grown by the slack holds the point, edges included; a NaN
// anywhere fails.
constexpr bool holds(const geom::Rect& box, geom::Pos2 p, float slack = 0.0f) {
  return grown(box, slack).contains(p);
}

// The candidate shapes at the point, topmost first: the reverse of the
// drawing's layer order (images, texts, ports, blocks; higher ids first).
std::vector<ShapeItem> topmost_at(const ScopeView& drawing, geom::Pos2 pos);

// The icons of the scope's child blocks that may lie under the point,
// ascending by block: those the spatial index holds there, or every one
// without an index.
Layer<shape::Artwork> icons_at(const ScopeView& drawing, geom::Pos2 pos);

// One pin as a candidate block or port draws it.
struct PinSite {
  // The block or the port; borrowed from the candidate list.
  const shape::ShapeRef* shape = nullptr;
  doc::PinId id;
  const doc::Pin* pin = nullptr;
};

// The pins of the blocks and ports among the candidates, in their order,
// each block's pins in its own order (ascending id).
std::vector<PinSite> pin_sites(std::span<const ShapeItem> candidates);

// The pin's answer for one of its parts.
HitTarget pin_target(const PinSite& site, PinPart part);

}  // namespace quernel::editor::widget
