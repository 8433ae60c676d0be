#pragma once
// A wire's stored corners beside the corners it is drawn through, as texts
// "(x,y)(x,y)...", and the check that a session's sheet is settled, for
// tests that hold a settled sheet to storing what it draws.

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/route.h"
#include "editor/presentation/route.h"
#include "editor/session/scene.h"
#include "editor/testing/fixture.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/drawing.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/solve/settle_corners.h"

namespace quernel::editor::testing {

inline std::string cells_text(const std::vector<doc::GridPoint>& points) {
  std::string out;
  for (const doc::GridPoint p : points) out += fmt::format("({},{})", p.x, p.y);
  return out;
}

// (stored, drawn): the two are equal on a settled sheet.
inline std::pair<std::string, std::string> stored_and_drawn(const doc::Route& route,
                                                            const presentation::RouteGeometry& g) {
  std::vector<doc::GridPoint> stored;
  for (const doc::Waypoint& w : route.waypoints) stored.push_back(w.pos);
  std::vector<doc::GridPoint> corners;
  const std::vector<router::Point> drawn = widget::drawn_corners(g);
  for (std::size_t i = 1; i + 1 < drawn.size(); ++i) corners.push_back(widget::to_grid(drawn[i]));
  return {cells_text(stored), cells_text(corners)};
}

// Expects the scene's sheet settled: a settling pass writes nothing, and
// every wire of the scope stores the corners it is drawn through. `each`
// is handed every drawn wire too, for a caller's own checks.
template <class EachWire>
void expect_settled(session::Scene& scene, const std::string& what, EachWire&& each) {
  const auto again = widget::settling_pass(scene.document);
  EXPECT_FALSE(again) << what << ": a settling pass still writes " << ::testing::PrintToString(narrate(again->ops));
  const widget::Drawing d = scene.drawing();
  for (const doc::RouteId id : d.scope_route_ids()) {
    const presentation::RouteGeometry* g = d.presentation.route(id);
    const doc::Route* route = d.read().doc.route(id);
    if (g == nullptr || route == nullptr) continue;
    each(id, *g);
    const auto [stored, drawn] = stored_and_drawn(*route, *g);
    EXPECT_EQ(stored, drawn) << what << ": r" << id.value << " is drawn through other corners than it stores";
  }
}

inline void expect_settled(session::Scene& scene, const std::string& what) {
  expect_settled(scene, what, [](doc::RouteId, const presentation::RouteGeometry&) {});
}

}  // namespace quernel::editor::testing
