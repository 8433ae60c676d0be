/*
 * Turns routing shapes into the router's cell obstacles: `obstacle_rect` converts one world
 * rectangle corner by corner through `cells_of`, and `obstacle_rects_overridden` does so for each
 * shape in order, taking the rectangle from the overrides when one names the shape.
 */
#include "editor/shape/obstacles.h"

#include "base/first_entry.h"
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
  // Sorted once: a drag of many shapes overrides many.
  const base::FirstEntry<ShapeId, geom::Rect> by_key(overrides);
  for (const auto& [id, shape] : shapes) {
    // Null when no override names this shape, so the shape's stored `gui_rect` is used instead.
    const geom::Rect* moved = by_key.find(id);
    out.push_back(obstacle_rect(moved != nullptr ? *moved : shape.gui_rect()));
  }
  shapes.clear();
  return out;
}

}  // namespace quernel::editor::shape
