#pragma once
// The shape every writer of wire geometry promises: edges that join end to
// start from one anchor to the other, each horizontal or vertical.

#include <string>

#include <gtest/gtest.h>

#include "editor/presentation/route.h"
#include "editor/widget/wires/testing/route_print.h"

namespace quernel::editor::testing {

inline ::testing::AssertionResult joined_and_orthogonal(const presentation::RouteGeometry& g) {
  doc::GridPoint at = g.start;
  for (const auto& [id, edge] : g.edges) {
    if (edge.start != at) return ::testing::AssertionFailure() << "edge " << id.value << " does not start where the wire is: " << ::testing::PrintToString(g);
    if (edge.start.x != edge.end.x && edge.start.y != edge.end.y)
      return ::testing::AssertionFailure() << "edge " << id.value << " is slanted: " << ::testing::PrintToString(g);
    at = edge.end;
  }
  if (!g.edges.empty() && at != g.end)
    return ::testing::AssertionFailure() << "the last edge misses the end anchor: " << ::testing::PrintToString(g);
  return ::testing::AssertionSuccess();
}

}  // namespace quernel::editor::testing
