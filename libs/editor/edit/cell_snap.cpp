#include "editor/edit/cell_snap.h"

#include "doc/numeric.h"
#include "geom/grid.h"

namespace quernel::editor::edit {

std::int32_t snap_cells(float px) { return doc::saturating_round<std::int32_t>(px / geom::GRID_SIZE); }

doc::GridVec snap_delta(float dx, float dy) { return doc::GridVec{snap_cells(dx), snap_cells(dy)}; }

float cells_to_px(std::int32_t cells) { return static_cast<float>(cells) * geom::GRID_SIZE; }

}  // namespace quernel::editor::edit
