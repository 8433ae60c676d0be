#pragma once
// Re-solving one disturbed wire on the scope's router while shapes move:
// the drawing layer's previews and the re-solve after a gesture. Only the
// wire's geometry and the router's wire costs change; crossings are left to
// the scope's crossing refresh that follows.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>

#include "doc/waypoint.h"
#include "editor/presentation/route.h"
#include "editor/widget/wires/anchors.h"
#include "router/closed_router.h"

namespace quernel::editor::widget {

// For a wire that moves with the shapes being moved: routes it through its
// waypoints shifted by (dx, dy) cells (a coordinate pushed past the 32-bit
// range stops at its limit; locks play no part), from the start anchor to
// the end anchor as given, not shifted. The new edges and the anchors
// replace the geometry's; its crossings stay. Every lattice edge under the
// new wire ends 20.0 per cell heavier: 10.0 laid by the solve itself and
// 10.0 more along the merged edges.
void reroute_preview_closed(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                            Anchors anchors, std::int32_t dx, std::int32_t dy, router::ClosedRouter& router);

// For any other disturbed wire: routes it through the waypoints that
// survive, unshifted. A waypoint is left out when its index is excluded,
// when it lies inside one of the router's blocks (borders included), or
// when an earlier kept waypoint stands on the same cell. The whole
// geometry is replaced (its crossings emptied) and costed as above.
void reroute_preview_excluding(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                               Anchors anchors, const std::unordered_set<std::size_t>& excluded,
                               router::ClosedRouter& router);

}  // namespace quernel::editor::widget
