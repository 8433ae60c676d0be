#include "editor/session/scene_scale.h"

#include <utility>

#include "editor/session/scene_builders.h"
#include "editor/widget/lay/refresh_routes.h"
#include "base/assert.h"

namespace quernel::editor::session {

std::expected<Scene, doc::fixtures::scale::ScaleTooLarge> scale_scene(std::uint64_t n) {
  auto grid = doc::fixtures::scale::build_scale(n);
  if (!grid) return std::unexpected(grid.error());
  auto scene = lowered_scene(*grid);
  // The grid folded once already; lowering it again cannot be refused.
  QUERNEL_ASSERT(scene, "the scene folds: {}", scene.error());
  widget::refresh_routes(scene->presentation, scene->index.view(scene->document));
  return std::move(*scene);
}

}  // namespace quernel::editor::session
