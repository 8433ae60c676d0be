/*
 * Implements grid-cell geometry and the checks that admit reader values into it. Edges are summed
 * in 64 bits, so a 32-bit corner plus a 32-bit unsigned size never wraps, and results return to 32
 * bits only where the range is proven or by saturation. The checked overloads report the first
 * value outside the document extent, and the debug_text overloads nest the point and size texts
 * inside the rectangle's.
 */
#include "doc/grid.h"

#include <algorithm>

#include "base/debug_struct.h"
#include "base/numeric.h"

namespace quernel::doc {
namespace {

// |b - a| of two 32-bit values; the difference always fits 32 unsigned bits.
std::uint32_t distance(std::int32_t a, std::int32_t b) {
  // Unsigned subtraction wraps modulo 2^32 and so gives the exact distance: a = -2147483648 and b
  // = 2147483647 yield 4294967295, where signed subtraction would overflow.
  const auto ua = static_cast<std::uint32_t>(a);
  const auto ub = static_cast<std::uint32_t>(b);
  return a <= b ? ub - ua : ua - ub;
}

// Inclusive at both ends: 1048576 and -1048576 pass, while 1048577 fails.
bool within_extent(std::int64_t v) { return v >= -DOCUMENT_EXTENT && v <= DOCUMENT_EXTENT; }

}  // namespace

GridRect GridRect::from_two_pos(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  return GridRect{{std::min(x0, x1), std::min(y0, y1)}, {distance(x0, x1), distance(y0, y1)}};
}

std::optional<GridRect> GridRect::intersection(const GridRect& other) const {
  // Once this test passes, neither far-edge minimum lies below left or top, so the sizes below are
  // never negative. A zero-width rectangle strictly inside yields a zero-width result.
  if (!intersects(other)) return std::nullopt;
  const std::int64_t left = std::max<std::int64_t>(top_left.x, other.top_left.x);
  const std::int64_t top = std::max<std::int64_t>(top_left.y, other.top_left.y);
  // Both lie within the 32-bit range (each is one of the two corners), and
  // the extents are at most either rectangle's own, so nothing is lost.
  return GridRect{{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)},
                  {static_cast<std::uint32_t>(std::min(right(), other.right()) - left),
                   static_cast<std::uint32_t>(std::min(bottom(), other.bottom()) - top)}};
}

GridRect GridRect::translate(GridVec v) const {
  // The 64-bit sum is exact and saturating_narrow clamps it, so i32_max - 1 moved by 5 lands on
  // i32_max.
  return GridRect{{base::saturating_narrow<std::int32_t>(std::int64_t{top_left.x} + v.x),
                   base::saturating_narrow<std::int32_t>(std::int64_t{top_left.y} + v.y)},
                  size};
}

std::expected<GridPoint, OutOfExtent> checked(RawGridPoint raw) {
  // x is tested first, so {2000000, 3000000} names 2000000.
  if (!within_extent(raw.x)) return std::unexpected(OutOfExtent{OutOfExtent::Coordinate{raw.x}});
  if (!within_extent(raw.y)) return std::unexpected(OutOfExtent{OutOfExtent::Coordinate{raw.y}});
  return GridPoint{raw.x, raw.y};
}

std::expected<GridSize, OutOfExtent> checked(RawGridSize raw) {
  if (raw.w > DOCUMENT_EXTENT) return std::unexpected(OutOfExtent{OutOfExtent::Extent{raw.w}});
  if (raw.h > DOCUMENT_EXTENT) return std::unexpected(OutOfExtent{OutOfExtent::Extent{raw.h}});
  return GridSize{raw.w, raw.h};
}

std::string debug_text(GridPoint p) {
  return base::DebugStruct("GridPoint").field("x", std::to_string(p.x)).field("y", std::to_string(p.y)).finish();
}

std::string debug_text(GridSize s) {
  return base::DebugStruct("GridSize").field("w", std::to_string(s.w)).field("h", std::to_string(s.h)).finish();
}

std::string debug_text(GridVec v) {
  return base::DebugStruct("GridVec").field("x", std::to_string(v.x)).field("y", std::to_string(v.y)).finish();
}

std::string debug_text(const GridRect& r) {
  return base::DebugStruct("GridRect").field("top_left", debug_text(r.top_left)).field("size", debug_text(r.size)).finish();
}

}  // namespace quernel::doc
