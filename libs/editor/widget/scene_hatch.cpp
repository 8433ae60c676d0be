#include "editor/widget/scene_hatch.h"

#include <algorithm>

#include "geom/grid.h"

namespace quernel::editor::widget {

std::vector<HatchLine> hatch_lines(std::span<const doc::GridRect> overlaps, std::size_t budget) {
  std::vector<HatchLine> out;
  for (const doc::GridRect& cell : overlaps) {
    const float x0 = geom::grid::cells_to_px(cell.top_left.x);
    const float y0 = geom::grid::cells_to_px(cell.top_left.y);
    const float w = geom::grid::cells_to_px(cell.size.w);
    const float h = geom::grid::cells_to_px(cell.size.h);
    if (w <= 0.0f || h <= 0.0f) continue;
    // Offset c runs from the lower-left corner (a single point, never
    // drawn) to the right edge; each offset is taken from its step number,
    // so no rounding piles up along a wide overlap.
    for (std::size_t k = 0;; ++k) {
      if (out.size() >= budget) return out;
      const float c = -h + HATCH_SPACING * static_cast<float>(k);
      if (!(c < w)) break;
      const float t0 = std::max(-c, 0.0f);
      const float t1 = std::min(h, w - c);
      if (t1 > t0) out.push_back({{x0 + c + t0, y0 + t0}, {x0 + c + t1, y0 + t1}});
    }
  }
  return out;
}

}  // namespace quernel::editor::widget
