#pragma once
// Laying every wire of a document into the presentation: per scope, the
// wires whose legs are straight and free from their stored corners, the
// others on one router built for their scope, then the crossings.

#include <span>
#include <string_view>

#include "doc/doc_index.h"
#include "editor/presentation/presentation.h"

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
void materialize_scopes(doc::DocView view, presentation::Presentation& presentation,
                        std::span<const doc::BlockId> scopes);

}  // namespace quernel::editor::widget
