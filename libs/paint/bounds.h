#pragma once
// The union of everything a drawing pass touched: unset until the first
// footprint. A NaN coordinate never wins a comparison against a number.

#include <optional>
#include <span>

#include "geom/rect.h"

namespace quernel::paint {

struct Bounds {
  bool set = false;
  geom::Pos2 min;
  geom::Pos2 max;
  friend bool operator==(const Bounds&, const Bounds&) = default;

  // Grows by the box from corner a to corner b.
  void grow(geom::Pos2 a, geom::Pos2 b);
  void grow(const geom::Rect& r) { grow(r.min, r.max); }

  // A rectangle stroked with that width: grown by half the width on every side.
  void stroked(const geom::Rect& r, float width);
  // A disc: the centre plus and minus the radius and half the stroke width.
  void disc(geom::Pos2 center, float width, float radius);
  // The box of the points, no stroke margin; no points add nothing.
  void path(std::span<const geom::Pos2> points);
  void point(geom::Pos2 p) { grow(p, p); }

  std::optional<geom::Rect> rect() const {
    if (!set) return std::nullopt;
    return geom::Rect{min, max};
  }
};

}  // namespace quernel::paint
