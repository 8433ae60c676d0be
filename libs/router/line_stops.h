#pragma once
// Which blocks stop the channels of one lattice line, and where along it:
// the rule the axis index files blocks by and seeding keeps channels out
// by, in one place for everything that asks it of a line.
//
// A block is filed under the rows y0 - 1 to y1 + 1 and the columns x0 - 1
// to x1 + 1. On a row it is filed under, it keeps channels out of its
// columns widened by the one-cell ring; on such a column, out of its own
// rows, so that a column channel ends on the block's edge row.

#include <cstdint>
#include <optional>

#include "router/block.h"

namespace quernel::router {

// A closed range of cells along one line, in 64 bits.
struct LineStop {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  friend constexpr bool operator==(const LineStop&, const LineStop&) = default;
};

// The rows (`row`) or the columns the block is filed under.
inline LineStop filed_lines(const Block& b, bool row) {
  return row ? LineStop{std::int64_t{b.y0} - 1, std::int64_t{b.y1} + 1}
             : LineStop{std::int64_t{b.x0} - 1, std::int64_t{b.x1} + 1};
}

// Where along a line it is filed under the block keeps channels out: a
// row across its columns widened by the ring, a column across its rows.
inline LineStop stopped_along(const Block& b, bool row) {
  return row ? LineStop{std::int64_t{b.x0} - 1, std::int64_t{b.x1} + 1} : LineStop{b.y0, b.y1};
}

// The same for row (`row`) or column `line`: none when the block is not
// filed under it.
inline std::optional<LineStop> stop_on(const Block& b, bool row, std::int64_t line) {
  const LineStop filed = filed_lines(b, row);
  if (line < filed.lo || filed.hi < line) return std::nullopt;
  return stopped_along(b, row);
}

}  // namespace quernel::router
