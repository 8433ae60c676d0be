#pragma once
// The hit passes that measure no text: pin stubs, port bodies, wire edges
// and the bodies of shapes.

#include <optional>
#include <span>
#include <utility>

#include "editor/shape/shape_id.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/hit/hit_sites.h"
#include "editor/widget/hit/hit_target.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

// Pass 6: the first pin whose stub box holds the point, without slack.
std::optional<HitTarget> stub_among(std::span<const PinSite> sites, geom::Pos2 pos);

// Pass 7 over given candidates (topmost first): the body of a port of the
// current scope; of overlapping bodies the highest id wins.
std::optional<HitTarget> port_body_among(std::span<const ShapeItem> topmost, geom::Pos2 pos);

// The body of a port of the current scope under the point.
std::optional<HitTarget> port_body_at(const ScopeView& drawing, geom::Pos2 pos);

// Pass 9: the candidate wire whose edge lies nearest, within 10.5 px and
// away from its end anchors; the earlier wire wins a tie.
std::optional<HitTarget> route_edge_among(const ScopeView& drawing,
                                          std::span<const std::pair<doc::RouteId, Wire>> routes, geom::Pos2 pos);

// Pass 10 over given candidates (topmost first): an icon, an area's outline
// band or title handle, an image (of each the highest id wins), then the
// first candidate text box, port or block whose rectangle holds the point.
// Every area is examined: a title handle may lie far from its area.
std::optional<shape::ShapeId> shape_among(const ScopeView& drawing, std::span<const ShapeItem> topmost, geom::Pos2 pos);

// The body of the shape under the point.
std::optional<shape::ShapeId> shape_at_pos(const ScopeView& drawing, geom::Pos2 pos);

}  // namespace quernel::editor::widget
