#pragma once
// Small questions the procedures and the tests ask of an editing session:
// which wires it holds, a child block to drag, the edges of one wire, and
// whether every wire has valid geometry.

#include <vector>

#include "doc/id.h"
#include "editor/presentation/route.h"
#include "editor/procedures/procedure.h"
#include "editor/session/scene.h"

namespace quernel::editor::procedures {

// Every route of the session's document, ascending.
std::vector<doc::RouteId> all_routes(const session::Scene& scene);

// The routes of the current scope that the view presents as wires,
// ascending; the presentation is refreshed first.
std::vector<doc::RouteId> scope_routes(session::Scene& scene);

// The first child block of the current scope, the presentation refreshed
// first; stops with "the scope has child blocks" when there is none.
[[nodiscard]] Answer<doc::BlockId> a_child_block(session::Scene& scene);

// The edges of the route's geometry in the presentation, in order; stops
// with "route is materialized" when it has none.
[[nodiscard]] Answer<std::vector<presentation::RouteEdge>> route_edges(const session::Scene& scene,
                                                                      doc::RouteId route);

// Every route of the document has valid geometry in the presentation
// (editor/presentation/route_validity.h), or the first fault as a stop.
[[nodiscard]] Outcome assert_all_routes_valid(const session::Scene& scene);

}  // namespace quernel::editor::procedures
