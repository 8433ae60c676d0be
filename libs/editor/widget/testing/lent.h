#pragma once
// What a session lends a drawing, held here field by field, for the tests
// of the drawing layer (the session itself is a layer above).

#include <utility>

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
  doc::DocIndex index = doc::DocIndex::of(document);
  BlockPath scopes{};
  presentation::Presentation presentation{};
  gesture::Gesture gesture = gesture::Gesture::idle(edit::describe::EDIT, false);
};

// Runs the operation on a drawing over what is lent, handed the spatial
// index when one is given, and answers what the operation answers.
template <class Operation>
decltype(auto) reading(Lent& lent, Operation&& operation, const widget::SpatialIndex* spatial = nullptr) {
  lent.index.view(lent.document);
  widget::Drawing drawing{.document = lent.document,
                          .index = lent.index,
                          .scopes = lent.scopes,
                          .presentation = lent.presentation,
                          .gesture = lent.gesture,
                          .spatial = spatial};
  return std::forward<Operation>(operation)(drawing);
}

}  // namespace quernel::editor::testing
