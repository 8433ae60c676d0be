#pragma once
// Lattice coordinates of the router, in grid cells of 15 world pixels.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>

namespace quernel::router {

struct CoordX {
  std::int32_t value = 0;
  static constexpr std::int32_t min(std::int32_t a, std::int32_t b) { return std::min(a, b); }
  static constexpr std::int32_t max(std::int32_t a, std::int32_t b) { return std::max(a, b); }
  friend constexpr auto operator<=>(CoordX, CoordX) = default;
};

struct CoordY {
  std::int32_t value = 0;
  static constexpr std::int32_t min(std::int32_t a, std::int32_t b) { return std::min(a, b); }
  static constexpr std::int32_t max(std::int32_t a, std::int32_t b) { return std::max(a, b); }
  friend constexpr auto operator<=>(CoordY, CoordY) = default;
};

// Ordered by x, then y: the order of the lattice's nodes.
struct Point {
  CoordX x;
  CoordY y;
  friend constexpr auto operator<=>(const Point&, const Point&) = default;
};

constexpr Point point(std::int32_t x, std::int32_t y) { return Point{CoordX{x}, CoordY{y}}; }

// A 64-bit key that sorts exactly like the points it stands for.
constexpr std::uint64_t order_key(Point p) {
  const auto biased = [](std::int32_t v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; };
  return (static_cast<std::uint64_t>(biased(p.x.value)) << 32) | biased(p.y.value);
}

constexpr Point from_order_key(std::uint64_t key) {
  const auto unbiased = [](std::uint32_t v) { return static_cast<std::int32_t>(v ^ 0x80000000u); };
  return point(unbiased(static_cast<std::uint32_t>(key >> 32)),
               unbiased(static_cast<std::uint32_t>(key)));
}

// "CoordX(3)", "CoordY(-2)", "Point { x: CoordX(3), y: CoordY(-2) }".
std::string debug_text(CoordX x);
std::string debug_text(CoordY y);
std::string debug_text(Point p);

}  // namespace quernel::router
