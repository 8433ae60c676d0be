/*
 * Decides whether a wire's stored corners redraw it exactly as drawn, and records which wires no
 * change has reached since the geometry was laid. The fast check matches the stored waypoints
 * against the drawn interior corners; the slow check rebuilds the chain from anchor to anchor.
 */
#include "editor/widget/solve/commit_wires.h"

#include <algorithm>
#include <iterator>

#include "editor/edit/backtrack.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/reached_wires.h"

namespace quernel::editor::widget {

bool stores_drawn_corners(std::span<const doc::Waypoint> stored, std::span<const router::Point> drawn) {
  // `drawn` includes both anchors, so a match has exactly two more points: 3 stored waypoints
  // compare against drawn[1..3] of 5.
  return drawn.size() == stored.size() + 2 &&
         std::ranges::equal(stored, drawn.subspan(1, stored.size()), {}, corner_cell);
}

bool laid_as_drawn(const doc::Route& route, const AnchoredRoute& a, const std::vector<router::Point>& drawn,
                   const Obstacles& obstacles) {
  const std::span<const doc::Waypoint> stored = route.waypoints;
  // On a match `drawn` is already the full chain, so only its legs' straightness remains to check.
  if (stores_drawn_corners(stored, drawn)) return lays_without_router(drawn, obstacles);
  const Anchors cells = cell_anchors(a);
  std::vector<router::Point> chain;
  chain.reserve(stored.size() + 2);
  chain.push_back(to_router(cells.start));
  std::ranges::transform(stored, std::back_inserter(chain), corner_cell);
  chain.push_back(to_router(cells.end));
  // The chain is compared through `corners_of`, not point for point, and must also have no
  // backtracking ordinals.
  return corners_of(chain) == drawn && lays_without_router(chain, obstacles) &&
         edit::backtracking_ordinals(stored, cells.start, cells.end).empty();
}

AsRefreshed::AsRefreshed(const ScopeView& d, const LaidGeometry& laid) {
  const doc::DocView view = d.read();
  const doc::BlockIndex* members = view.index.scope(d.scope_key());
  // `known_` stays false, so `holds` answers false for every wire.
  if (laid.document == nullptr || !laid.straight || members == nullptr) return;
  const DocChanges changes = changed_scopes(*laid.document, view.doc);
  // `holds` binary-searches this list, so it must be ascending.
  reached_ = reached_wires(view, *laid.document, changes, d.scope_key(), *members,
                           d.presentation.routes.geometry, laid.sites);
  // Only a pointer is kept, so `laid`'s set must outlive this object.
  rewritten_ = laid.rewritten;
  known_ = true;
}

}  // namespace quernel::editor::widget
