/*
 * Finds a block height's highest pin slot: whole ladder steps above the base, never below zero.
 */
#include "geom/grid.h"

#include <algorithm>

namespace quernel::geom::grid {

std::int32_t max_pin_slot(float h) {
  const float rung = std::floor((h - LADDER_BASE) / LADDER_STEP);
  return std::max(base::saturating_cast<std::int32_t>(rung), 0);
}

}  // namespace quernel::geom::grid
