#pragma once
// A scope for the pointer tests: what a session lends a drawing, held field
// by field, with wire geometry laid by hand and a painter that measures in
// the stock theme.

#include <initializer_list>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fixed.h"
#include "doc/grid.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/presentation/route.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::testing {

struct HitScene {
  doc::Document document;
  doc::DocIndex index = doc::DocIndex::of(document);
  BlockPath scopes{};
  presentation::Presentation presentation{};
  gesture::Gesture gesture = gesture::Gesture::idle(edit::describe::EDIT, false);
  const widget::SpatialIndex* spatial = nullptr;

  explicit HitScene(doc::Document d, std::vector<doc::BlockId> path = {})
      : document(std::move(d)), scopes(std::move(path)) {}

  // A view over the scene as it stands; valid while the scene lives.
  widget::Drawing drawing() {
    index.view(document);
    return widget::Drawing{.document = document,
                           .index = index,
                           .scopes = scopes,
                           .presentation = presentation,
                           .gesture = gesture,
                           .spatial = spatial};
  }

  // Lays the wire through the given cells, anchored at the first and last.
  void lay(std::uint32_t route, std::initializer_list<doc::GridPoint> cells) {
    const std::vector<doc::GridPoint> list(cells);
    presentation.routes.geometry[doc::RouteId{route}] = presentation::RouteGeometry::through(list);
  }
};

// A fixed-point rectangle of pictures and icons from pixel corners.
inline doc::ScreenRect screen_rect(float x0, float y0, float x1, float y1) {
  using doc::FracVal;
  return {{FracVal::from_pixels(x0), FracVal::from_pixels(y0)},
          {FracVal::from_pixels(x1 - x0), FracVal::from_pixels(y1 - y0)}};
}

}  // namespace quernel::editor::testing
