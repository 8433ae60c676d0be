#pragma once
// What a session lends a drawing, held field by field for the widget's own
// tests (the session itself sits above this layer), and a drawing over it.

#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::testing {

struct Lent {
  doc::Document document;
  doc::DocIndex index{};
  BlockPath scopes{};
  presentation::Presentation presentation{};
  gesture::Gesture gesture = gesture::Gesture::idle(edit::describe::EDIT, false);

  Lent(doc::Document doc, std::vector<doc::BlockId> path = {})
      : document(std::move(doc)), scopes(std::move(path)) {}

  // A drawing over what is lent, with `over` for its presentation (a copy
  // of the lent one, say), handed the spatial index when one is given.
  widget::Drawing drawing_over(presentation::Presentation& over, const widget::SpatialIndex* spatial = nullptr) {
    return widget::Drawing{{.document = document,
                            .index = index,
                            .scopes = scopes,
                            .presentation = over,
                            .gesture = gesture,
                            .spatial = spatial}};
  }

  // Runs the operation on a drawing over what is lent, as it stands, handed
  // the spatial index when one is given, and answers what the operation
  // answers.
  template <class Operation>
  decltype(auto) reading(Operation&& operation, const widget::SpatialIndex* spatial = nullptr) {
    index.view(document);
    widget::Drawing drawing = drawing_over(presentation, spatial);
    return std::forward<Operation>(operation)(drawing);
  }
};

}  // namespace quernel::editor::testing
