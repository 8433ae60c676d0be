#pragma once
// Axis-aligned world rectangle, `min` the top-left corner.

#include <string>

#include "geom/pos2.h"

namespace quernel::geom {

struct Rect {
  Pos2 min;
  Pos2 max;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;

  static constexpr Rect from_min_max(Pos2 min, Pos2 max) { return {min, max}; }
  static constexpr Rect from_min_size(Pos2 min, Vec2 size) { return {min, min + size}; }

  constexpr float left() const { return min.x; }
  constexpr float right() const { return max.x; }
  constexpr float top() const { return min.y; }
  constexpr float bottom() const { return max.y; }
  constexpr float width() const { return max.x - min.x; }
  constexpr float height() const { return max.y - min.y; }
  constexpr Vec2 size() const { return {width(), height()}; }
  constexpr Pos2 center() const { return {(min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f}; }

  // Moves the corner and keeps the size.
  constexpr Rect translate(Vec2 v) const {
    const Pos2 m = min + v;
    return {m, m + size()};
  }

  // Touching edges intersect; any NaN makes the answer false.
  constexpr bool intersects(const Rect& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }

  constexpr bool contains(Pos2 p) const {
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
  }
};

// "[[x y] - [x y]]".
std::string debug_text(const Rect& r, int precision = 1);

}  // namespace quernel::geom
