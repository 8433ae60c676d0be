#include "editor/session/scene_scale.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "editor/session/scene_builders.h"
#include "editor/widget/refresh_routes.h"

namespace quernel::editor::session {

std::expected<Scene, doc::fixtures::scale::ScaleTooLarge> scale_scene(std::uint64_t n) {
  auto grid = doc::fixtures::scale::build_scale(n);
  if (!grid) return std::unexpected(grid.error());
  auto scene = lowered_scene(*grid);
  if (!scene) {
    // The grid folded once already; lowering it again cannot be refused.
    std::fprintf(stderr, "quernel: the scene folds: %s\n", doc::display_text(scene.error()).c_str());
    std::abort();
  }
  widget::refresh_routes(scene->presentation, scene->index.view(scene->document));
  return std::move(*scene);
}

}  // namespace quernel::editor::session
