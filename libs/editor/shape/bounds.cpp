/*
 * Computes a shape's index box at a given rectangle by passing whichever labels the shape carries,
 * a block's title and type or an area's title, to the labelled-bounds estimate.
 */
#include "editor/shape/bounds.h"

#include "editor/render/bounds.h"

namespace quernel::editor::shape {

geom::Rect shape_bounds_at(const ShapeRef& shape, const geom::Rect& a) {
  if (const BlockShape* b = shape.block()) return render::labelled_bounds(a, &b->block->title, &b->block->type_label);
  if (const AreaShape* area = shape.area()) return render::labelled_bounds(a, &area->area->title, nullptr);
  // Any other kind of shape gets no labels, only the margin.
  return render::labelled_bounds(a, nullptr, nullptr);
}

}  // namespace quernel::editor::shape
