#pragma once
// The router's obstacle: a rectangle of cells, bounds inclusive.

#include <cstdint>

namespace quernel::router {

struct Block {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;

  // The block spanned by two opposite corners given in any order.
  static constexpr Block from_corners(std::int32_t xa, std::int32_t ya, std::int32_t xb,
                                      std::int32_t yb) {
    return Block{xa < xb ? xa : xb, ya < yb ? ya : yb, xa < xb ? xb : xa, ya < yb ? yb : ya};
  }

  // Whether the axis-parallel segment (xa, ya)-(xb, yb) runs within `tol`
  // cells of one of the block's edge lines while overlapping the block's
  // extent strictly along it. A single point counts as vertical; a diagonal
  // segment never hugs.
  bool hugs_wire(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                 std::int32_t tol) const;

  friend constexpr bool operator==(const Block&, const Block&) = default;
};

}  // namespace quernel::router
