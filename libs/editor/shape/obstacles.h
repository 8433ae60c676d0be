#pragma once
// The obstacle rectangles the wire router avoids, one per routing shape.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "editor/shape/shape_id.h"
#include "editor/shape/shape_ref.h"
#include "geom/rect.h"

namespace quernel::editor::shape {

// TEMPORARY stand-in for the router's obstacle rectangle (four cell
// coordinates: left, top, right, bottom), until the router library lands.
struct ObstacleBlockStandIn {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  friend constexpr bool operator==(const ObstacleBlockStandIn&, const ObstacleBlockStandIn&) = default;
};
using ObstacleBlock = ObstacleBlockStandIn;

// One obstacle per shape, in the shapes' order: the first override naming
// the same shape (variant and id) supplies the world rectangle, else its
// `gui_rect`; each corner coordinate is divided by 15 and rounded half away
// from zero, saturated, and kept as it stands (never reordered).
std::vector<ObstacleBlock> obstacle_rects_overridden(std::vector<std::pair<ShapeId, ShapeRef>> shapes,
                                                     std::span<const std::pair<ShapeId, geom::Rect>> overrides);

}  // namespace quernel::editor::shape
