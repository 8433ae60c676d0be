#pragma once
// A drawing over a fixed document with an idle gesture and a presentation
// the test fills by hand, for the widget tests below the session.

#include <cstdint>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/grid.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::testing {

struct DrawingView {
  doc::Document document;
  doc::DocIndex index = doc::DocIndex::of(document);
  BlockPath scopes;
  presentation::Presentation presentation{};
  gesture::Gesture gesture = gesture::Gesture::idle(edit::describe::EDIT, false);
  widget::Drawing drawing{
      .document = document, .index = index, .scopes = scopes, .presentation = presentation, .gesture = gesture};

  explicit DrawingView(doc::Document d, std::vector<doc::BlockId> path = {})
      : document(std::move(d)), scopes(std::move(path)) {}
  DrawingView(const DrawingView&) = delete;
  DrawingView& operator=(const DrawingView&) = delete;

  // Draws the wire through the cells, as if materialized so.
  void draw(std::uint32_t route, std::vector<doc::GridPoint> corners) {
    presentation.routes.geometry[doc::RouteId{route}] = presentation::RouteGeometry::through(corners);
  }
};

}  // namespace quernel::editor::testing
