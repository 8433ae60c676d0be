/*
 * Tests whether an axis-parallel wire segment runs along a block's edge.
 */
#include "router/block.h"

#include <algorithm>
#include <cstdlib>

namespace quernel::router {

namespace {
// Distances in 64 bits: cells near the 32-bit limits must not overflow.
bool near(std::int32_t a, std::int32_t b, std::int32_t tol) {
  // Taken in 64 bits, so the difference cannot overflow.
  return std::llabs(std::int64_t{a} - std::int64_t{b}) <= std::int64_t{tol};
}
}  // namespace

bool Block::hugs_wire(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                      std::int32_t tol) const {
  if (xa == xb) {
    // Strict comparisons: a segment touching the block's extent only at an end does not hug.
    return (near(xa, x0, tol) || near(xa, x1, tol)) && std::min(ya, yb) < y1 &&
           y0 < std::max(ya, yb);
  }
  if (ya == yb) {
    return (near(ya, y0, tol) || near(ya, y1, tol)) && std::min(xa, xb) < x1 &&
           x0 < std::max(xa, xb);
  }
  return false;
}

}  // namespace quernel::router
