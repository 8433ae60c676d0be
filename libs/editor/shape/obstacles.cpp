#include "editor/shape/obstacles.h"

#include <algorithm>

#include "geom/grid.h"

namespace quernel::editor::shape {

ObstacleBlock obstacle_rect(const geom::Rect& r) {
  using geom::grid::cells_of;
  return ObstacleBlock{cells_of(r.min.x), cells_of(r.min.y), cells_of(r.max.x), cells_of(r.max.y)};
}

std::vector<ObstacleBlock> obstacle_rects_overridden(std::vector<std::pair<ShapeId, ShapeRef>> shapes,
                                                     std::span<const std::pair<ShapeId, geom::Rect>> overrides) {
  std::vector<ObstacleBlock> out;
  out.reserve(shapes.size());
  for (const auto& [id, shape] : shapes) {
    const auto it = std::find_if(overrides.begin(), overrides.end(),
                                 [id = id](const std::pair<ShapeId, geom::Rect>& o) { return o.first == id; });
    const geom::Rect r = it != overrides.end() ? it->second : shape.gui_rect();
    out.push_back(obstacle_rect(r));
  }
  shapes.clear();
  return out;
}

}  // namespace quernel::editor::shape
