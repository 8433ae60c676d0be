/*
 * Answers small questions of an editing session from its document, from a view drawn from it, or
 * from its presentation. Each refusal comes back as a Stop rather than a value, so callers can
 * pass it on with std::unexpected.
 */
#include "editor/procedures/scene_queries.h"

#include "editor/path.h"
#include "editor/presentation/route_validity.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::procedures {

std::vector<doc::RouteId> all_routes(const session::Scene& scene) {
  std::vector<doc::RouteId> out;
  // Reserving the route count avoids regrowth; the ids come in the order the document's route
  // container yields them.
  out.reserve(scene.document.content().routes.size());
  for (const auto& [id, route] : scene.document.content().routes) out.push_back(id);
  return out;
}

std::vector<doc::RouteId> scope_routes(session::Scene& scene) {
  const widget::Drawing view = scene.drawing();
  std::vector<doc::RouteId> out;
  // Only the ids that auto_route reports for the view are kept; the other routes in scope are
  // dropped.
  for (const doc::RouteId id : view.scope_route_ids())
    if (view.auto_route(id)) out.push_back(id);
  return out;
}

Answer<doc::BlockId> a_child_block(session::Scene& scene) {
  const widget::Drawing view = scene.drawing();
  const doc::DocView read = view.read();
  const std::vector<doc::BlockId> children = child_blocks(read.doc, read.index, view.scope());
  // The stop's text names the condition that did not hold.
  if (children.empty()) return std::unexpected(Stop{"the scope has child blocks"});
  return children.front();
}

Answer<std::vector<presentation::RouteEdge>> route_edges(const session::Scene& scene, doc::RouteId route) {
  const presentation::RouteGeometry* g = scene.presentation.route(route);
  // A route the presentation holds no geometry for has no edges to copy.
  if (g == nullptr) return std::unexpected(Stop{"route is materialized"});
  std::vector<presentation::RouteEdge> out;
  out.reserve(g->edges.size());
  for (const auto& [id, edge] : g->edges) out.push_back(edge);
  return out;
}

Outcome assert_all_routes_valid(const session::Scene& scene) {
  // The presentation's own error is turned into a Stop through stop_with, its message carried
  // over.
  if (auto valid = presentation::assert_all_routes_valid(scene.document, scene.presentation); !valid)
    return std::unexpected(stop_with(valid.error()));
  return {};
}

}  // namespace quernel::editor::procedures
