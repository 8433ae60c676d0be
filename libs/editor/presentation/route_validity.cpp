/*
 * Checks one materialized wire against the shape rules and reports the first rule it breaks,
 * prefixing the caller's name to the message. The document-wide check walks the document's routes
 * and stops at the first one without geometry in the presentation or with geometry that fails, and
 * it fails outright when there are no routes.
 */
#include "editor/presentation/route_validity.h"

#include <fmt/format.h>

namespace quernel::editor::presentation {

std::string display_text(const InvalidRoute& fault) { return fault.message; }

std::expected<void, InvalidRoute> assert_route_valid(const RouteGeometry& g, std::string_view name) {
  const auto fail = [&](std::string what) { return std::unexpected(InvalidRoute{fmt::format("{}: {}", name, what)}); };
  if (g.edges.empty()) return fail("route has no edges after load");
  // Every edge is checked for slant before any pair is checked for a gap, so a slanted edge
  // anywhere is reported ahead of an earlier gap; a zero-length edge keeps both coordinates equal
  // and passes.
  for (const auto& [id, e] : g.edges)
    if (e.start.x != e.end.x && e.start.y != e.end.y)
      return fail(fmt::format("non-orthogonal edge {} -> {}", doc::debug_text(e.start), doc::debug_text(e.end)));
  const RouteEdge* before = nullptr;
  for (const auto& [id, e] : g.edges) {
    if (before != nullptr && before->end != e.start)
      return fail(fmt::format("edges are not connected end-to-start ({} != {})", doc::debug_text(before->end),
                              doc::debug_text(e.start)));
    before = &e;
  }
  if (g.edges.begin()->second.start != g.start) return fail("first edge does not start at the route start");
  // before is not null here: the empty case returned above, so it points at the last edge.
  if (before->end != g.end) return fail("last edge does not end at the route end");
  return {};
}

std::expected<void, InvalidRoute> assert_all_routes_valid(const doc::Document& document,
                                                          const Presentation& presentation) {
  if (document.content().routes.empty()) return std::unexpected(InvalidRoute{"the scene must hold routes to validate"});
  for (const auto& [id, route] : document.content().routes) {
    const std::string name = fmt::format("route {}", doc::debug_text(id));
    const RouteGeometry* g = presentation.route(id);
    if (g == nullptr) return std::unexpected(InvalidRoute{name + ": route has no geometry after load"});
    if (auto valid = assert_route_valid(*g, name); !valid) return valid;
  }
  return {};
}

}  // namespace quernel::editor::presentation
