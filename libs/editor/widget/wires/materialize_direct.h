#pragma once
// Relaying a wire through its corners without a router: straight legs as
// they are, each slanted leg with one elbow.

#include <span>

#include "editor/presentation/route.h"
#include "editor/widget/wires/anchors.h"
#include "router/point.h"

namespace quernel::editor::widget {

// Chains the start anchor, every position (obstacles are not consulted) and
// the end anchor, skips zero-length legs, and bends each slanted leg once:
// the first leg runs horizontally first, the last (when there are
// positions) vertically first so that it arrives at the end anchor
// horizontally, and any other leg keeps running the way the wire drawn so
// far last ran. The geometry gets the edges of the result's corners and the
// two anchors; no router is costed.
void materialize_corners_direct(std::span<const router::Point> positions, presentation::RouteGeometry& geometry,
                                Anchors anchors);

}  // namespace quernel::editor::widget
