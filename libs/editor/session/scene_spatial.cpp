/*
 * Fetches the host's cached spatial index for the session's document, scopes and presentation,
 * then points a plain session drawing at it.
 */
#include "editor/session/scene_spatial.h"

namespace quernel::editor::session {

widget::Drawing indexed_drawing(Scene& scene, widget::CachedIndex& cache) {
  const widget::SpatialIndex& index = cache.get(scene.index, scene.document, scene.scopes, scene.presentation);
  widget::Drawing drawing = scene.drawing();
  drawing.spatial = &index;
  return drawing;
}

}  // namespace quernel::editor::session
