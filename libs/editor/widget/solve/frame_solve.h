#pragma once
// A preview frame solved on its drag's frame base (solve/frame_base.h): what
// `route_update_closed` does in preview mode, asking only the wires, shapes
// and lines the frame's suppositions reach, and searching each leg on
// windows of the lattice.

#include <span>
#include <vector>

#include "doc/id.h"
#include "editor/widget/solve/route_update_closed.h"

namespace quernel::editor::widget {

struct ScopeView;
struct PositionOverrides;

// Solves the frame, writing the presentation and `resolved_routes` as
// `route_update_closed` in preview mode does: whether it did. Where no base
// serves (a small scope, wires ripped up, geometry other than the one laid
// for the document) it touches nothing.
//
// The pins `motion` rides must be among those the overrides move: of the
// shapes supposed elsewhere, or of the slots supposed.
bool solve_frame_on_base(const ScopeView& view, std::span<const doc::RouteId> ripup,
                         const PositionOverrides& overrides, const RidingMotion& motion,
                         std::vector<doc::RouteId>& resolved_routes);

}  // namespace quernel::editor::widget
