#pragma once
// Whether materialized wires have the shape every reader relies on: edges,
// each horizontal or vertical, joined end to start from the wire's start
// anchor to its end anchor. The messages open with the wire's name so that
// a failure points at the wire at fault.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "doc/document.h"
#include "doc/grid.h"
#include "doc/id.h"
#include "editor/presentation/presentation.h"
#include "editor/presentation/route.h"

namespace quernel::editor::testing {

// The first rule the geometry breaks, in this order: no edges, a slanted
// edge, a gap between consecutive edges, a first edge away from the start
// anchor, a last edge away from the end anchor.
inline ::testing::AssertionResult assert_route_valid(const presentation::RouteGeometry& g, std::string_view name) {
  if (g.edges.empty()) return ::testing::AssertionFailure() << name << ": route has no edges after load";
  for (const auto& [id, e] : g.edges)
    if (e.start.x != e.end.x && e.start.y != e.end.y)
      return ::testing::AssertionFailure() << name << ": non-orthogonal edge " << doc::debug_text(e.start) << " -> "
                                           << doc::debug_text(e.end);
  const presentation::RouteEdge* before = nullptr;
  for (const auto& [id, e] : g.edges) {
    if (before != nullptr && before->end != e.start)
      return ::testing::AssertionFailure() << name << ": edges are not connected end-to-start ("
                                           << doc::debug_text(before->end) << " != " << doc::debug_text(e.start) << ")";
    before = &e;
  }
  if (g.edges.begin()->second.start != g.start)
    return ::testing::AssertionFailure() << name << ": first edge does not start at the route start";
  if (before->end != g.end) return ::testing::AssertionFailure() << name << ": last edge does not end at the route end";
  return ::testing::AssertionSuccess();
}

// Every route of the document, ascending, has geometry in the presentation
// and that geometry is valid; a document without routes fails too.
inline ::testing::AssertionResult assert_all_routes_valid(const doc::Document& document,
                                                          const presentation::Presentation& presentation) {
  if (document.content().routes.empty()) return ::testing::AssertionFailure() << "the scene must hold routes to validate";
  for (const auto& [id, route] : document.content().routes) {
    const std::string name = "route " + doc::debug_text(id);
    const presentation::RouteGeometry* g = presentation.route(id);
    if (g == nullptr) return ::testing::AssertionFailure() << name << ": route has no geometry after load";
    if (auto valid = assert_route_valid(*g, name); !valid) return valid;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quernel::editor::testing
