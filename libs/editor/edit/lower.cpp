#include "editor/edit/lower.h"

#include "geom/grid.h"

namespace quernel::editor::edit {

std::uint32_t settle_height(std::uint32_t h) {
  // Computed in 32-bit float: exact for every height the grid admits.
  const float k = geom::grid::nearest_rung(geom::grid::cells_to_px(h));
  return geom::grid::cells_of<std::uint32_t>(geom::grid::rung_height(k));
}

doc::GridRect settle_block_rect(const doc::GridRect& rect) {
  doc::GridRect settled = rect;
  settled.size.h = settle_height(rect.size.h);
  return settled;
}

std::uint32_t slot_capacity(std::uint32_t h) {
  // 15·h is formed in 64 bits before it becomes a float, so it never wraps.
  const float px = static_cast<float>(std::uint64_t{h} * geom::grid::CELL_PX);
  const std::int32_t slot = geom::grid::max_pin_slot(px);
  return slot < 0 ? 0u : static_cast<std::uint32_t>(slot);
}

}  // namespace quernel::editor::edit
