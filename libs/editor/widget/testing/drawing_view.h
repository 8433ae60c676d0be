#pragma once
// A drawing that stays over what is lent, for tests that ask it several
// things in turn, with wires drawn by hand as if materialized.

#include <cstdint>
#include <utility>
#include <vector>

#include "doc/grid.h"
#include "editor/presentation/route.h"
#include "editor/widget/drawing.h"
#include "editor/widget/testing/lent.h"

namespace quernel::editor::testing {

struct DrawingView : Lent {
  widget::Drawing drawing;

  explicit DrawingView(doc::Document d, std::vector<doc::BlockId> path = {})
      : Lent(std::move(d), std::move(path)),
        drawing{{.document = document, .index = index, .scopes = scopes, .presentation = presentation, .gesture = gesture}} {
    index.view(document);
  }
  DrawingView(const DrawingView&) = delete;
  DrawingView& operator=(const DrawingView&) = delete;

  // Draws the wire through the cells.
  void draw(std::uint32_t route, std::vector<doc::GridPoint> corners) {
    presentation.routes.geometry[doc::RouteId{route}] = presentation::RouteGeometry::through(corners);
  }
};

}  // namespace quernel::editor::testing
