#pragma once
// Integer grid geometry in whole cells (15 world pixels each); x grows to the
// right and y downwards.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "doc/out_of_extent.h"

namespace quernel::doc {

struct GridPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(GridPoint, GridPoint) = default;
};

struct GridSize {
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  friend constexpr bool operator==(GridSize, GridSize) = default;
};

// A displacement in whole cells.
struct GridVec {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(GridVec, GridVec) = default;
};

// Covers x from top_left.x to top_left.x + w, the far edge exclusive; y alike.
struct GridRect {
  GridPoint top_left{};
  GridSize size{};
  friend constexpr bool operator==(const GridRect&, const GridRect&) = default;

  // The rectangle spanned by two points given in either order; exact for
  // any two 32-bit coordinates. No extent test.
  static GridRect from_two_pos(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

  // The shared part, present when the interiors overlap (rectangles that
  // only share an edge do not intersect). Edges are computed in 64 bits.
  std::optional<GridRect> intersection(const GridRect& other) const;
  // Whether that part is present, without building it.
  bool intersects(const GridRect& other) const {
    return top_left.x < other.right() && other.top_left.x < right() && top_left.y < other.bottom() &&
           other.top_left.y < bottom();
  }

  // Moves top_left by v and keeps the size; a coordinate pushed past the
  // 32-bit range stops at its limit.
  GridRect translate(GridVec v) const;

  // The far edges, exclusive, in 64 bits so that they never overflow.
  std::int64_t right() const { return std::int64_t{top_left.x} + size.w; }
  std::int64_t bottom() const { return std::int64_t{top_left.y} + size.h; }
};

// The forms a reader builds before the extent is tested.
struct RawGridPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(RawGridPoint, RawGridPoint) = default;
};
struct RawGridSize {
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  friend constexpr bool operator==(RawGridSize, RawGridSize) = default;
};

// x then y within ±1048576, else Coordinate naming the first bad value.
[[nodiscard]] std::expected<GridPoint, OutOfExtent> checked(RawGridPoint raw);
// w then h at most 1048576, else Extent naming the first bad value.
[[nodiscard]] std::expected<GridSize, OutOfExtent> checked(RawGridSize raw);

// "GridPoint { x: 1, y: -2 }" and so on.
std::string debug_text(GridPoint p);
std::string debug_text(GridSize s);
std::string debug_text(GridVec v);
std::string debug_text(const GridRect& r);

}  // namespace quernel::doc
