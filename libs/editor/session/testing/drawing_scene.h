#pragma once
// Drawings over an editing session for tests, assembled field by field as
// the session assembles them, before its presentation refresh exists.

#include <string>
#include <variant>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/document.h"
#include "doc/fold_error.h"
#include "editor/path.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/session/scene.h"
#include "editor/widget/drawing.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::testing {

// A session over the document, opened at the scope path.
inline session::Scene scene_over(doc::Document document, std::vector<doc::BlockId> path = {}) {
  session::Scene scene;
  scene.document = std::move(document);
  scene.scopes = BlockPath(std::move(path));
  return scene;
}

// The gesture events of this thread, each as "<message> <edit name>".
struct EditEvents {
  trace::RecordingSubscriber recorder;
  trace::ScopedSubscriber on{recorder};

  // What was seen since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    for (const trace::Record& r : recorder.events())
      if (r.target == gesture::EDIT_TARGET) out.push_back(r.text + " " + std::get<std::string>(*r.field("edit")));
    recorder.clear();
    return out;
  }
};

// Runs `operation` on a drawing over the session in its present state (the
// gesture as it stands), and answers what the operation answers.
template <class Operation>
decltype(auto) reading(session::Scene& scene, Operation&& operation) {
  scene.index.view(scene.document);
  widget::Drawing drawing{{.document = scene.document,
                          .index = scene.index,
                          .scopes = scene.scopes,
                          .presentation = scene.presentation,
                          .gesture = scene.gesture}};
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
