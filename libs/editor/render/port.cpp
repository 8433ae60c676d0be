/*
 * Computes a port's arrow-shaped outline as 25 points: a five-corner shape pointing right or left,
 * with each corner rounded by a sampled quadratic curve through the corner as control point.
 */
#include "editor/render/port.h"

#include <cmath>

namespace quernel::editor::render {

using geom::Pos2;
using geom::Vec2;

namespace {

Vec2 unit_or_same(Vec2 v) {
  const float len = std::hypot(v.x, v.y);
  return len > 0.0f ? Vec2{v.x / len, v.y / len} : v;
}

float length(Vec2 v) { return std::hypot(v.x, v.y); }

}  // namespace

std::array<Pos2, 25> port_outline_points(const geom::Rect& b, bool points_right) {
  const float cy = (b.min.y + b.max.y) / 2.0f;
  const float back = points_right ? b.min.x : b.max.x;
  const float shoulder = points_right ? b.max.x - STUB_LENGTH : b.min.x + STUB_LENGTH;
  const float tip = points_right ? b.max.x : b.min.x;
  const std::array<Pos2, 5> corners{{
      {back, cy - PORT_HALF_HEIGHT},
      {shoulder, cy - PORT_HALF_HEIGHT},
      {tip, cy},
      {shoulder, cy + PORT_HALF_HEIGHT},
      {back, cy + PORT_HALF_HEIGHT},
  }};
  std::array<Pos2, 25> out{};
  std::size_t k = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Pos2 p = corners[i];
    const Pos2 prev = corners[(i + corners.size() - 1) % corners.size()];
    const Pos2 next = corners[(i + 1) % corners.size()];
    // The radius is at most 3 px and at most half of each adjacent edge, so neighbouring curves
    // never overlap; a 4 px edge limits it to 2.
    const float rad = std::fmin(3.0f, std::fmin(length(p - prev) / 2.0f, length(next - p) / 2.0f));
    const Pos2 a = p - unit_or_same(p - prev) * rad;
    const Pos2 c = p + unit_or_same(next - p) * rad;
    out[k++] = a;
    // Each corner adds its start point plus samples at t = 0.25, 0.5, 0.75 and 1, the last equal
    // to c. Five corners times five points fill all 25 slots exactly.
    for (const float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
      const float s = 1.0f - t;
      out[k++] = Pos2{s * s * a.x + 2.0f * t * s * p.x + t * t * c.x, s * s * a.y + 2.0f * t * s * p.y + t * t * c.y};
    }
  }
  return out;
}

}  // namespace quernel::editor::render
