#pragma once
// What the scope's incremental re-solve takes besides the drawing: which
// pins travel with a preview and by how much, the wires it solves and the
// corners a preview leaves out. The solve itself is
// `Drawing::route_update_closed`.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doc/grid.h"
#include "doc/id.h"
#include "editor/edit/route_edit.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

// A preview's motion: whether a pin travels with what is dragged, and the
// drag in whole cells. Its presence makes the solve a preview.
struct RidingMotion {
  std::function<bool(doc::PinId)> rides;
  doc::GridVec delta{};
};

// A wire of the scope whose two ends both have anchors, in world pixels.
struct AnchoredRoute {
  geom::Pos2 from;
  doc::RouteId route;
  geom::Pos2 to;
};

// The stored corners a preview leaves out of one wire: the stale approach
// at a riding end, and corners where the wire doubles back (`backtracks`).
struct Exclusion {
  std::unordered_set<std::size_t> ordinals{};
  bool backtracks = false;
};

struct PositionOverrides;
struct Drawing;
struct Foreground;

// The answer `route_update_closed({}, {}, nullptr, foreground)` gives (the
// commit-mode solve a gesture's rider asks for), worked out without writing
// the drawing's presentation: the wires it lays are laid on scratch
// geometry, no crossings are computed, and the router is rebuilt in place
// of the one the thread kept from its last solve.
std::vector<edit::SolvedRoute> solve_for_commit(const Drawing& drawing, const Foreground* foreground);
// The same, emptying the foreground once it is read: on a big paste its
// list of raised wires is gone before the router is built.
std::vector<edit::SolvedRoute> solve_for_commit(const Drawing& drawing, Foreground&& foreground);

}  // namespace quernel::editor::widget
