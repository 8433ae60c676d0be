#pragma once
// Laying every wire of a document into the presentation: per scope, the
// wires whose legs are straight and free from their stored corners, the
// others on one router built for their scope, then the crossings.

#include <span>
#include <string_view>
#include <vector>

#include "doc/doc_index.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/anchors.h"
#include "editor/widget/wires/materialize_obstacles.h"

namespace quernel::editor::widget {

// The target of the per-scope spans "anchors", "obstacles", "straighten",
// "route_deferred" (only when some wire needs the router) and "crossings".
inline constexpr std::string_view ROUTING_TARGET = "quernel_editor::widget::routing";

// Drops the geometry of routes the document no longer holds, then
// materializes every scope that owns a route, in ascending scope id. A
// route one of whose pins has no anchor keeps whatever geometry it had.
// The stored corners are read, never changed.
//
// Each scope first refreshes the presentation for the view; entered with a
// stale wire stamp (as the settling pass does), that refresh materializes
// the whole document once before the scope is laid again, so no entry of
// the geometry map is held across it.
void materialize_document(doc::DocView view, presentation::Presentation& presentation);

// The same for the listed scopes alone (0 = the root), in the order given;
// a scope that owns no route in the view is skipped. Geometry of other
// scopes' wires is left as it is, and nothing is purged.
//
// Each scope laid gets its entry in `routes.deferred` (the wires laid on
// its router, their reach not known yet, and those without both anchors)
// and is in `routes.straight` when no wire went to the router.
void materialize_scopes(doc::DocView view, presentation::Presentation& presentation,
                        std::span<const doc::BlockId> scopes);

// A wire of the scope with the cells its two pins anchor it at.
struct AnchoredWire {
  doc::RouteId id;
  Anchors cells;
};

// Lays the deferred wires (a subsequence of the scope's wires `ids`,
// ascending) as a materialization lays them (span "route_deferred"): on one
// router of the scope, its lattice seeded by their ends and every stored
// corner, which every other wire's geometry weighs on, each wire laid
// weighing on the later ones.
void route_deferred(const ScopeView& d, std::span<const doc::RouteId> ids, const std::vector<AnchoredWire>& deferred,
                    const Obstacles& obstacles);

}  // namespace quernel::editor::widget
