#pragma once
// Drawings over an editing session for tests, assembled field by field as
// the session assembles them, before its presentation refresh exists.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/fold_error.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/session/scene.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::testing {

// Runs `operation` on a drawing over the session in its present state (the
// gesture as it stands), and answers what the operation answers.
template <class Operation>
decltype(auto) reading(session::Scene& scene, Operation&& operation) {
  scene.index.view(scene.document);
  widget::Drawing drawing{.document = scene.document,
                          .index = scene.index,
                          .scopes = scene.scopes,
                          .presentation = scene.presentation,
                          .gesture = scene.gesture};
  return std::forward<Operation>(operation)(drawing);
}

// The same after the gesture is reset to an idle "Edit" gesture carrying
// the session's read-only flag, as every operation of a session starts.
template <class Operation>
decltype(auto) editing(session::Scene& scene, Operation&& operation) {
  scene.gesture = gesture::Gesture::idle(edit::describe::EDIT, scene.read_only);
  return reading(scene, std::forward<Operation>(operation));
}

// Seals the gesture, folds its commit and answers the narrations; fails
// the test when the commit does not fold.
inline std::vector<std::string> sealed(session::Scene& scene) {
  auto lines = scene.seal_narrated();
  EXPECT_TRUE(lines) << "the gesture does not fold: " << doc::display_text(lines.error());
  return lines ? std::move(*lines) : std::vector<std::string>{};
}

// One operation as one sealed gesture: the narrations of what it authored.
template <class Operation>
std::vector<std::string> committed(session::Scene& scene, Operation&& operation) {
  editing(scene, std::forward<Operation>(operation));
  return sealed(scene);
}

}  // namespace quernel::editor::testing
