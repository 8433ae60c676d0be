/*
 * Grows a Bounds box. The first call takes both corners as given; later calls widen with fmin and
 * fmax. stroked and disc add a square margin.
 */
#include "paint/bounds.h"

#include <cmath>

namespace quernel::paint {

void Bounds::grow(geom::Pos2 a, geom::Pos2 b) {
  if (!set) {
    set = true;
    min = a;
    max = b;
    return;
  }
  // fmin and fmax let the number win over a NaN on either side.
  min = {std::fmin(min.x, a.x), std::fmin(min.y, a.y)};
  max = {std::fmax(max.x, b.x), std::fmax(max.y, b.y)};
}

void Bounds::stroked(const geom::Rect& r, float width) {
  // Half the stroke lies outside each edge, so a rect from 0 to 10 stroked 2 wide grows from -1 to
  // 11.
  const float half = width / 2.0f;
  grow({r.min.x - half, r.min.y - half}, {r.max.x + half, r.max.y + half});
}

void Bounds::disc(geom::Pos2 center, float width, float radius) {
  const float reach = radius + width / 2.0f;
  grow({center.x - reach, center.y - reach}, {center.x + reach, center.y + reach});
}

void Bounds::path(std::span<const geom::Pos2> points) {
  for (const geom::Pos2 p : points) point(p);
}

}  // namespace quernel::paint
