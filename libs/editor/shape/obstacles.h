#pragma once
// The obstacle rectangles the wire router avoids, one per routing shape.

#include <span>
#include <utility>
#include <vector>

#include "editor/shape/shape_id.h"
#include "editor/shape/shape_ref.h"
#include "geom/rect.h"
#include "router/block.h"

namespace quernel::editor::shape {

// The router's obstacle rectangle: left, top, right, bottom in cells.
using ObstacleBlock = router::Block;

// The obstacle of a shape standing at a world rectangle: each corner
// coordinate divided by 15 and rounded half away from zero, saturated, and
// kept as it stands (never reordered).
ObstacleBlock obstacle_rect(const geom::Rect& r);

// One obstacle per shape, in the shapes' order: the first override naming
// the same shape (variant and id) supplies the world rectangle, else its
// `gui_rect`; each corner coordinate is divided by 15 and rounded half away
// from zero, saturated, and kept as it stands (never reordered).
std::vector<ObstacleBlock> obstacle_rects_overridden(std::vector<std::pair<ShapeId, ShapeRef>> shapes,
                                                     std::span<const std::pair<ShapeId, geom::Rect>> overrides);

}  // namespace quernel::editor::shape
