#pragma once
// Which wires a commit solves: those its gesture raised, and each wire a
// refresh would not lay through its corners as it is drawn.

#include <span>
#include <vector>

#include "doc/id.h"
#include "doc/route.h"
#include "doc/waypoint.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/kept_deferred.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/wires/materialize_corners.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_promote.h"
#include "router/point.h"

namespace quernel::editor::widget {

inline router::Point corner_cell(const doc::Waypoint& w) { return to_router(w.pos); }

// Whether a wire stores the corners it is drawn with (`drawn`, anchor to
// anchor), as a settled sheet stores them.
bool stores_drawn_corners(std::span<const doc::Waypoint> stored, std::span<const router::Point> drawn);

// Whether a refresh draws the wire as it is drawn (`drawn`, its corners
// anchor to anchor): through the corners it stores, which turn where the
// drawn wire turns and do not double back, on legs that lay straight. One
// that stores no corners (a sheet written by hand, or never settled) is
// laid by the router instead, over a lattice that a commit changes however
// far from the wire.
bool laid_as_drawn(const doc::Route& route, const AnchoredRoute& a, const std::vector<router::Point>& drawn,
                   const Obstacles& obstacles);

// The wires of the scope drawn as the refresh that laid the geometry laid
// them, in a scope where it laid every wire on its stored corners, no
// router asked: those that no change since reaches (their corners, anchors
// and the obstacles along their legs are as they were) and that no preview
// wrote over. Each leg of such a wire still lays straight.
class AsRefreshed {
 public:
  AsRefreshed() = default;
  AsRefreshed(const ScopeView& d, const LaidGeometry& laid);

  bool holds(doc::RouteId id) const {
    return known_ && !std::ranges::binary_search(reached_, id) && (rewritten_ == nullptr || !rewritten_->contains(id));
  }

 private:
  bool known_ = false;
  std::vector<doc::RouteId> reached_;
  const std::unordered_set<doc::RouteId>* rewritten_ = nullptr;
};

// Whether a commit solves each anchored wire, in their order: every wire
// without a foreground, else those the gesture raised, and with them each
// wire a refresh would not lay through its corners as drawn. A preview lays
// such a wire again wherever it stands, or keeps it as drawn; the commit
// does the same in the same turn, so that the wires laid after it meet the
// same costs, and stores a kept one's corners as drawn, so that the refresh
// after it draws the wire where the preview did. A wire drawn as refreshed
// that stores its drawn corners is laid as drawn without its legs asked;
// a deferred wire the change does not reach is not solved.
template <class Geometry>
std::vector<bool> solved_by_commit(const Foreground* foreground, const Anchored& anchored, const Geometry& geometry,
                                   const Obstacles& obstacles, const AsRefreshed& refreshed,
                                   const KeptDeferred& deferred) {
  std::vector<bool> out;
  out.reserve(anchored.wires.size());
  std::vector<router::Point> drawn;
  for (const AnchoredRoute& a : anchored.wires) {
    if (foreground == nullptr || foreground->routes.contains(a.route)) {
      out.push_back(true);
      continue;
    }
    if (deferred.keeps(a.route, cell_anchors(a))) {
      out.push_back(false);
      continue;
    }
    const auto it = geometry.find(a.route);
    if (it == geometry.end()) {
      out.push_back(false);
      continue;
    }
    const doc::Route& route = anchored.record(a);
    drawn_corners(it->second, drawn);
    if (refreshed.holds(a.route) && stores_drawn_corners(route.waypoints, drawn)) {
      out.push_back(false);
      continue;
    }
    out.push_back(!laid_as_drawn(route, a, drawn, obstacles));
  }
  return out;
}

}  // namespace quernel::editor::widget
