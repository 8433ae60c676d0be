#pragma once
// A wire's stored corners beside the corners it is drawn through, as texts
// "(x,y)(x,y)...", for tests that hold a settled sheet to storing what it
// draws.

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "doc/route.h"
#include "editor/presentation/route.h"
#include "editor/widget/cell_point.h"
#include "editor/widget/materialize_promote.h"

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

}  // namespace quernel::editor::testing
