/*
 * Turns a wire's points into the line it is drawn with. cut_corners walks the polyline and hands
 * out pieces with each right-angle corner chamfered. of_points stores those pieces, while
 * joined_of_points joins them at once through join, which drops a start that repeats the previous
 * end. splice_hops then walks the joined line and inserts four hop points per qualifying crossing
 * on each axis-parallel segment. Both routes go through cut_corners and join in the same order, so
 * they give the same points bit for bit.
 */
#include "editor/render/path.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quernel::editor::render {

using geom::Pos2;
using geom::Vec2;
using presentation::Crossing;
using presentation::Orientation;

namespace {

constexpr float kCornerCut = 3.75f;
constexpr float kAxisTolerance = 0.1f;
constexpr float kHopHalf = 4.5f;
constexpr float kHopTop = 1.5f;
constexpr float kHopHeight = 3.0f;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Vec2 unit_or_same(Vec2 v) {
  const float len = std::hypot(v.x, v.y);
  return len > 0.0f ? Vec2{v.x / len, v.y / len} : v;
}

// Maps a float to an integer whose signed order follows the IEEE total order. For negatives the
// magnitude bits are flipped, so -2 sorts below -1, and a NaN sorts by its bits rather than
// breaking the strict ordering the sort needs.
std::int32_t total_order_key(float f) {
  const auto bits = std::bit_cast<std::int32_t>(f);
  return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

// Hands each piece of the polyline to `piece` in turn: every right-angle
// corner cut by a chamfer.
template <class Sink>
void cut_corners(std::span<const Pos2> points, Sink&& piece) {
  const std::size_t n = points.size();
  if (n == 0) return;
  // One or two points give a single piece from first to last; a lone point becomes a zero-length
  // piece from itself to itself.
  if (n <= 2) {
    piece(points.front(), points.back());
    return;
  }
  Pos2 start = points[0];
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const Pos2 p = points[k];
    const Vec2 u = unit_or_same(p - points[k - 1]);
    const Vec2 v = unit_or_same(points[k + 1] - p);
    // A corner is cut when the unit directions are nearly perpendicular. A zero-length leg keeps a
    // zero vector, so its dot is 0 and it counts too. For example, (0,0), (150,0), (150,90) gives
    // the cut (146.25,0) to (150,3.75).
    if (std::fabs(dot(u, v)) < 0.1f) {
      const Pos2 before = p - u * kCornerCut;
      const Pos2 after = p + v * kCornerCut;
      piece(start, before);
      piece(before, after);
      start = after;
    } else {
      piece(start, p);
      start = p;
    }
  }
  piece(start, points[n - 1]);
}

// Appends a piece to the joined line: its start only where the line does
// not end there already (a NaN start never equals the last point, so it is
// kept), then its end.
void join(std::vector<Pos2>& line, Pos2 from, Pos2 to) {
  if (line.empty() || !(line.back() == from)) line.push_back(from);
  line.push_back(to);
}

}  // namespace

RenderedPath RenderedPath::of_points(std::span<const Pos2> points) {
  RenderedPath path;
  if (points.size() > 2) path.pieces.reserve(2 * points.size());
  cut_corners(points, [&](Pos2 from, Pos2 to) { path.pieces.push_back({from, to}); });
  return path;
}

std::vector<Pos2> RenderedPath::joined(std::span<const Crossing> crossings) const {
  std::vector<Pos2> points;
  points.reserve(pieces.size() + 1);
  for (const Piece& piece : pieces) join(points, piece.from, piece.to);
  if (crossings.empty()) return points;
  return splice_hops(points, crossings);
}

std::vector<Pos2> RenderedPath::joined_of_points(std::span<const Pos2> points, std::span<const Crossing> crossings) {
  std::vector<Pos2> line;
  // Two points a corner, and the ends.
  line.reserve(2 * points.size() + 2);
  cut_corners(points, [&](Pos2 from, Pos2 to) { join(line, from, to); });
  if (crossings.empty()) return line;
  return splice_hops(line, crossings);
}

std::vector<Pos2> splice_hops(std::span<const Pos2> points, std::span<const Crossing> crossings) {
  std::vector<Pos2> out;
  if (points.empty()) return out;
  out.reserve(points.size() + 4 * crossings.size());
  out.push_back(points[0]);
  std::vector<float> offsets;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Pos2 a = points[i - 1];
    const Pos2 b = points[i];
    const Vec2 d = b - a;
    const float len = std::hypot(d.x, d.y);
    // Only a segment for which exactly one of these holds can hop. A diagonal has neither, a
    // zero-length segment has both, and a NaN coordinate makes both false.
    const bool horizontal = std::fabs(a.y - b.y) < kAxisTolerance;
    const bool vertical = std::fabs(a.x - b.x) < kAxisTolerance;
    if (horizontal != vertical && len > 0.0f) {
      const Vec2 u{d.x / len, d.y / len};
      const Orientation own = horizontal ? Orientation::Horizontal : Orientation::Vertical;
      offsets.clear();
      for (const Crossing& c : crossings) {
        if (c.orientation != own) continue;
        const Pos2 at = presentation::cell_to_world(c.pos);
        const bool on_line = horizontal ? std::fabs(at.y - a.y) < kAxisTolerance
                                        : std::fabs(at.x - a.x) < kAxisTolerance;
        if (!on_line) continue;
        const float t = dot(at - a, u);
        // A hop reaches 4.5 px either way, so the crossing must lie at least that far from both
        // ends. On a segment from 0 to 19.5, a crossing at 15 just fits.
        if (kHopHalf <= t && t <= len - kHopHalf) offsets.push_back(t);
      }
      // Hops must follow the distance along the segment, so crossings given out of order (at 60
      // then 30) still come out rising along it.
      std::stable_sort(offsets.begin(), offsets.end(), [](float l, float r) {
        return total_order_key(l) < total_order_key(r);
      });
      // The bulge is fixed in world terms, towards -y for horizontal segments and +x for vertical
      // ones, whichever way the segment runs.
      const Vec2 n = horizontal ? Vec2{0.0f, -kHopHeight} : Vec2{kHopHeight, 0.0f};
      for (const float t : offsets) {
        const Pos2 p = a + u * t;
        out.push_back(p - u * kHopHalf);
        out.push_back(p - u * kHopTop + n);
        out.push_back(p + u * kHopTop + n);
        out.push_back(p + u * kHopHalf);
      }
    }
    out.push_back(b);
  }
  return out;
}

}  // namespace quernel::editor::render
