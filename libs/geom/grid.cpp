#include "geom/grid.h"

#include <algorithm>
#include <cmath>

#include "doc/numeric.h"

namespace quernel::geom::grid {

std::int32_t max_pin_slot(float h) {
  const float rung = std::floor((h - 60.0f) / 45.0f);
  return std::max(doc::saturating_cast<std::int32_t>(rung), 0);
}

}  // namespace quernel::geom::grid

namespace quernel::geom::grid::bridge {
namespace {

std::int32_t cells(float px) { return doc::saturating_round<std::int32_t>(px / GRID_SIZE); }

}  // namespace

doc::GridRect grid_rect(const Rect& rect) {
  return doc::GridRect::from_two_pos(cells(rect.min.x), cells(rect.min.y), cells(rect.max.x), cells(rect.max.y));
}

}  // namespace quernel::geom::grid::bridge
