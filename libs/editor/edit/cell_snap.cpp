/*
 * Converts a pixel delta into whole cells on each axis through geom::grid::cells_of.
 */
#include "editor/edit/cell_snap.h"

#include "geom/grid.h"

namespace quernel::editor::edit {

doc::GridVec snap_delta(float dx, float dy) { return doc::GridVec{geom::grid::cells_of(dx), geom::grid::cells_of(dy)}; }

}  // namespace quernel::editor::edit
