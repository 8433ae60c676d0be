#pragma once
// The scope's incremental re-solve (`Drawing::route_update_closed` tells
// what it does), and what it takes besides the view: which pins travel with
// a preview and by how much, the wires it solves and the corners a preview
// leaves out.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doc/document.h"
#include "doc/grid.h"
#include "doc/grid_bridge.h"
#include "doc/id.h"
#include "editor/edit/route_edit.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/wires/anchors.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

// A preview's motion: whether a pin travels with what is dragged, and the
// drag in whole cells. Its presence makes the solve a preview.
struct RidingMotion {
  std::function<bool(doc::PinId)> rides;
  doc::GridVec delta{};
};

// A wire of the scope whose two ends both have anchors, in world pixels,
// and their cells (worked out once: every solve asks them of every wire).
struct AnchoredRoute {
  AnchoredRoute(geom::Pos2 from_px, doc::RouteId id, geom::Pos2 to_px)
      : from(from_px), route(id), to(to_px), cells{doc::grid_point_of(from_px), doc::grid_point_of(to_px)} {}
  geom::Pos2 from;
  doc::RouteId route;
  geom::Pos2 to;
  Anchors cells;
};

// The stored corners a preview leaves out of one wire: the stale approach
// at a riding end, and corners where the wire doubles back (`backtracks`).
struct Exclusion {
  std::unordered_set<std::size_t> ordinals{};
  bool backtracks = false;
};

struct PositionOverrides;
struct ScopeView;
struct Foreground;

// The solve of `Drawing::route_update_closed` on the view, naming the wires
// a preview laid again in `resolved_routes`.
std::vector<edit::SolvedRoute> route_update_closed(const ScopeView& view, std::span<const doc::RouteId> ripup,
                                                  const PositionOverrides& overrides, const RidingMotion* preview,
                                                  const Foreground* foreground,
                                                  std::vector<doc::RouteId>& resolved_routes);

}  // namespace quernel::editor::widget
