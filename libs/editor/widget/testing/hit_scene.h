#pragma once
// A scope for the pointer tests: what a session lends a drawing, with wire
// geometry laid by hand and, on request, the scope's spatial index, so that
// every answer can be asked with and without it.

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/document.h"
#include "doc/fixed.h"
#include "doc/grid.h"
#include "editor/path.h"
#include "editor/presentation/route.h"
#include "editor/widget/drawing.h"
#include "editor/widget/hit/spatial.h"
#include "editor/widget/testing/lent.h"

namespace quernel::editor::testing {

struct HitScene : Lent {
  std::optional<widget::SpatialIndex> spatial{};

  explicit HitScene(doc::Document d, std::vector<doc::BlockId> path = {}) : Lent(std::move(d), std::move(path)) {}

  // A view over the scene as it stands, through the index when one was
  // built; valid while the scene lives.
  widget::Drawing drawing() {
    return reading([](const widget::Drawing& d) { return d; }, spatial ? &*spatial : nullptr);
  }

  // Builds the scope's index from the scene as it stands, or drops it.
  void indexed(bool on) {
    spatial.reset();
    if (on) spatial = widget::SpatialIndex::from_drawing(drawing());
  }

  // Lays the wire through the given cells, anchored at the first and last.
  void lay(std::uint32_t route, std::initializer_list<doc::GridPoint> cells) {
    const std::vector<doc::GridPoint> list(cells);
    presentation.routes.geometry[doc::RouteId{route}] = presentation::RouteGeometry::through(list);
  }
};

// Runs the checks on a drawing of the scene without, then with, its spatial
// index: the answers must not depend on it.
template <class Checks>
void both_ways(HitScene& scene, Checks&& checks) {
  for (const bool indexed : {false, true}) {
    SCOPED_TRACE(indexed ? "through the spatial index" : "without an index");
    scene.indexed(indexed);
    checks(scene.drawing());
  }
}

// A fixed-point rectangle of pictures and icons from pixel corners.
inline doc::ScreenRect screen_rect(float x0, float y0, float x1, float y1) {
  using doc::FracVal;
  return {{FracVal::from_pixels(x0), FracVal::from_pixels(y0)},
          {FracVal::from_pixels(x1 - x0), FracVal::from_pixels(y1 - y0)}};
}

}  // namespace quernel::editor::testing
