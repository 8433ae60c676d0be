#pragma once
// What the pointer is over: the texts and handles drawn over shapes first,
// then ports, wire labels and wires, and only then the shapes themselves.
// Reads the drawing and changes nothing; measuring text may fill the
// painter's layout cache.

#include <optional>
#include <utility>
#include <vector>

#include "editor/render/draw_context.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/hit/hit_shapes.h"
#include "editor/widget/hit/hit_sites.h"
#include "editor/widget/hit/hit_target.h"
#include "editor/widget/hit/hit_texts.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

// The first of ten passes that finds something: titles, type labels, pin
// names, pin types, pin tags, pin stubs, port bodies, wire labels, wire
// edges, shape bodies. The candidates are gathered once per call: the
// drawing does not change between passes.
template <class R>
std::optional<HitTarget> resolve_at_pos(const ScopeView& drawing, geom::Pos2 pos, const render::DrawContext<R>& painter) {
  const std::vector<ShapeItem> topmost = topmost_at(drawing, pos);
  if (auto title = title_among(drawing, topmost, pos, painter)) return HitTarget{HitTarget::Title{*title}};
  if (auto type = block_type_among(topmost, pos, painter)) return type;
  const std::vector<PinSite> sites = pin_sites(topmost);
  if (auto text = pin_text_among(sites, pos, painter)) return text;
  if (auto stub = stub_among(sites, pos)) return stub;
  if (auto port = port_body_among(topmost, pos)) return port;
  const auto routes = drawing.route_candidates(geom::Rect{pos, pos});
  if (auto label = route_label_among(drawing, routes, pos, painter)) return label;
  if (auto edge = route_edge_among(drawing, routes, pos)) return edge;
  if (auto body = shape_among(drawing, topmost, pos)) return HitTarget{HitTarget::Shape{*body}};
  return std::nullopt;
}

}  // namespace quernel::editor::widget
