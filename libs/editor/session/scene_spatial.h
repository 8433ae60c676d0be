#pragma once
// A drawing over the session that carries the spatial index of its scope,
// for hosts whose hit tests run many times per pointer move: the candidate
// queries then look only near the pointer.

#include "editor/session/scene.h"
#include "editor/widget/drawing.h"
#include "editor/widget/hit/spatial.h"

namespace quernel::editor::session {

// `Scene::drawing`, handed the index that the host's cache holds for the
// session's scope and committed document (built when either changed). The
// drawing borrows the index: it lives until the next `get` on the cache.
widget::Drawing indexed_drawing(Scene& scene, widget::CachedIndex& cache);

}  // namespace quernel::editor::session
