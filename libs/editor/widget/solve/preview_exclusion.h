#pragma once
// The stored corners a preview frame leaves out of a wire.

#include <optional>

#include "doc/route.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/wires/anchors.h"

namespace quernel::editor::widget {

// What a preview leaves out of a wire: the stale approach at a riding end
// (none when both or neither ride), then the corners of what remains where
// the wire doubles back.
std::optional<Exclusion> exclusion_of(const doc::Route& route, Anchors anchors, const RidingMotion& motion);

}  // namespace quernel::editor::widget
