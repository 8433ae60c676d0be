#pragma once
// The wires a scope's re-solve reads: their records, their anchors in
// cells, the lattice points they ask for, and their corners moved by a drag
// or with some left out.

#include <cstddef>
#include <span>
#include <unordered_set>
#include <vector>

#include "doc/grid.h"
#include "doc/grid_bridge.h"
#include "doc/id.h"
#include "doc/route.h"
#include "doc/waypoint.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/wires/anchors.h"
#include "editor/widget/wires/cell_point.h"
#include "router/point.h"

namespace quernel::editor::widget {

class PinAnchorTable;

// The cells of a wire's two anchors.
inline Anchors cell_anchors(const AnchoredRoute& a) { return a.cells; }

// The scope's wires, ascending, with their records: looked up once.
struct ScopeWires {
  std::vector<doc::RouteId> ids;
  std::vector<const doc::Route*> records;  // per id
};

ScopeWires scope_wires(const ScopeView& d);

// The scope's wires whose two ends both have anchors, in order, with their
// records.
struct Anchored {
  std::vector<AnchoredRoute> wires;
  std::vector<const doc::Route*> records;  // per wire
  const doc::Route& record(const AnchoredRoute& a) const { return *records[static_cast<std::size_t>(&a - wires.data())]; }
};

Anchored anchored_routes(const ScopeWires& scope, const PinAnchorTable& anchors);

// The lattice points of the solve: both anchor cells of every anchored
// wire, then the stored corners of every wire that has some, each corner
// `kept` asks about placed where `place` puts it.
template <class Kept, class Place>
std::vector<router::Point> solve_points(const std::vector<AnchoredRoute>& anchored, const ScopeWires& scope,
                                        Kept&& kept, Place&& place) {
  std::vector<router::Point> points;
  // At most every corner: counted first, which spares growing the list
  // over a sheet's worth of corners.
  std::size_t most = 2 * anchored.size();
  for (const doc::Route* route : scope.records) most += route->waypoints.size();
  points.reserve(most);
  for (const AnchoredRoute& a : anchored) {
    const Anchors cells = cell_anchors(a);
    points.push_back(to_router(cells.start));
    points.push_back(to_router(cells.end));
  }
  for (std::size_t k = 0; k < scope.ids.size(); ++k) {
    const doc::RouteId id = scope.ids[k];
    const doc::Route* route = scope.records[k];
    if (route->waypoints.empty()) continue;
    for (std::size_t i = 0; i < route->waypoints.size(); ++i)
      if (kept(id, i)) points.push_back(to_router(place(*route, route->waypoints[i].pos)));
  }
  return points;
}

// Corners carried along by a drag of whole cells, saturating.
doc::GridPoint moved(doc::GridPoint p, doc::GridVec by);
std::vector<doc::Waypoint> moved(std::span<const doc::Waypoint> corners, doc::GridVec by);

// The corners but those at the ordinals given.
std::vector<doc::Waypoint> without(std::span<const doc::Waypoint> corners, const std::vector<std::size_t>& ordinals);
std::vector<doc::Waypoint> without(std::span<const doc::Waypoint> corners,
                                   const std::unordered_set<std::size_t>& ordinals);

}  // namespace quernel::editor::widget
