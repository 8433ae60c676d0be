#include "router/blocks_on_lines.h"

#include <algorithm>

namespace quernel::router {

namespace {

// The axis index files every block under its rows and columns widened by
// one cell, which holds every block these tests can find on a row or column.
template <typename Test>
bool any_block_on(std::span<const Block> blocks, const IntervalIndex& index, std::int32_t line, Test&& test,
                  std::span<const std::uint8_t> gone = {}) {
  bool found = false;
  index.for_each_containing(line, [&](std::uint32_t k) {
    found = found || ((gone.empty() || gone[k] == 0) && test(blocks[k]));
  });
  return found;
}

}  // namespace

bool wire_blocked(std::span<const Block> blocks, const BlockAxisIndex& index, std::int32_t xa, std::int32_t ya,
                  std::int32_t xb, std::int32_t yb, std::span<const std::uint8_t> gone) {
  if (ya == yb) {
    const std::int32_t lo = std::min(xa, xb);
    const std::int32_t hi = std::max(xa, xb);
    return any_block_on(
        blocks, index.rows, ya, [&](const Block& b) { return b.y0 <= ya && ya <= b.y1 && b.x0 < hi && lo < b.x1; }, gone);
  }
  const std::int32_t lo = std::min(ya, yb);
  const std::int32_t hi = std::max(ya, yb);
  return any_block_on(
      blocks, index.cols, xa, [&](const Block& b) { return b.x0 <= xa && xa <= b.x1 && b.y0 < hi && lo < b.y1; }, gone);
}

bool wire_hugs(std::span<const Block> blocks, const BlockAxisIndex& index, std::int32_t xa, std::int32_t ya,
               std::int32_t xb, std::int32_t yb) {
  // Within one cell of an edge line: on a row or column the block is filed under.
  const auto hugs = [&](const Block& b) { return b.hugs_wire(xa, ya, xb, yb, 1); };
  if (xa == xb) return any_block_on(blocks, index.cols, xa, hugs);
  if (ya == yb) return any_block_on(blocks, index.rows, ya, hugs);
  return false;
}

}  // namespace quernel::router
