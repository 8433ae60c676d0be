/*
 * Builds the sessions the procedures run on through the session builders and turns each builder's
 * error into a Stop. The demo session goes through lowered.
 */
#include "editor/procedures/sessions.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "editor/procedures/demo.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"

namespace quernel::editor::procedures {

Answer<session::Scene> grid_session(std::uint64_t n) {
  auto scene = session::scale_scene(n);
  if (!scene) return std::unexpected(stop_with(scene.error()));
  return std::move(*scene);
}

Answer<session::Scene> lowered(const doc::Document& document) {
  auto scene = session::lowered_scene(document);
  // The fold error keeps its display text after a fixed prefix.
  if (!scene) return std::unexpected(Stop{fmt::format("the document folds: {}", doc::display_text(scene.error()))});
  return std::move(*scene);
}

Answer<session::Scene> demo_session(std::string_view unreadable) {
  const auto document = demo_document();
  // A parse failure keeps none of its own error; the caller's text becomes the whole stop.
  if (!document) return std::unexpected(Stop{std::string(unreadable)});
  return lowered(*document);
}

}  // namespace quernel::editor::procedures
