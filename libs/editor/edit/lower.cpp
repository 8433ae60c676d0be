#include "editor/edit/lower.h"

#include <cmath>

#include "doc/numeric.h"
#include "geom/grid.h"

namespace quernel::editor::edit {

std::uint32_t settle_height(std::uint32_t h) {
  // Computed in 32-bit float: exact for every height the grid admits.
  float k = std::round((15.0f * static_cast<float>(h) - 60.0f) / 45.0f);
  if (!(k >= 0.0f)) k = 0.0f;
  return doc::saturating_round<std::uint32_t>((45.0f * k + 60.0f) / 15.0f);
}

doc::GridRect settle_block_rect(const doc::GridRect& rect) {
  doc::GridRect settled = rect;
  settled.size.h = settle_height(rect.size.h);
  return settled;
}

std::uint32_t slot_capacity(std::uint32_t h) {
  // 15·h is formed in 64 bits before it becomes a float, so it never wraps.
  const float px = static_cast<float>(std::uint64_t{h} * 15u);
  const std::int32_t slot = geom::grid::max_pin_slot(px);
  return slot < 0 ? 0u : static_cast<std::uint32_t>(slot);
}

}  // namespace quernel::editor::edit
