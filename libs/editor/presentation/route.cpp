/*
 * Works out a laid wire's geometry in world coordinates. It provides distances from a point to
 * each edge, builds a geometry from a run of cells, and maps in both directions between a point
 * and a fixed-point distance along the wire. Distances along a wire are int64 values in units of
 * 2^-24 px. LinearPlaces precomputes each edge's world start, run vector, length and direction so
 * that repeated lookups skip that work, whereas map_linear_distance_to_position builds a fresh one
 * on each call. slide_along chains both directions: it turns a distance into a point, moves the
 * point by a delta, and projects it back with nearest_distance.
 */
#include "editor/presentation/route.h"

#include <bit>
#include <cmath>
#include <limits>

#include "base/numeric.h"

namespace quernel::editor::presentation {

using geom::Pos2;
using geom::Vec2;

namespace {

// One pixel is 2^24 units, so a distance of 3.5 px is stored as 58720256.
constexpr double kFracPerPx = 16777216.0;  // 2^24
constexpr float kHoverPx = 10.5f;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 v) { return std::hypot(v.x, v.y); }

// Total order of floats by bit pattern, so that NaN and -0 have a place.
std::int32_t total_order_key(float f) {
  const auto bits = std::bit_cast<std::int32_t>(f);
  return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

}  // namespace

EdgeDistance RouteEdge::distance(Pos2 p) const {
  const Pos2 a = cell_to_world(start);
  const Pos2 b = cell_to_world(end);
  const Vec2 d = b - a;
  const float len = length(d);
  // A zero-length edge measures from its only point, with nothing travelled along it.
  if (len == 0.0f) return {0.0f, p.distance(a)};
  // t projects p onto the edge as a fraction of its length, and the clamp makes points beyond
  // either end measure to that end. On an edge from (0,0) to (10,0) with p = (4,3), t is 0.4, the
  // distance along is 4 and the perpendicular distance is 3. With p = (13,4), t becomes 1, the
  // distance along is 10 and the perpendicular distance is 5.
  float t = dot(p - a, d) / (len * len);
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  return {t * len, p.distance(a + d * t)};
}

float RouteEdge::length_px() const { return length(cell_to_world(end) - cell_to_world(start)); }

bool RouteEdge::is_vertical() const {
  // The coordinates are widened to 64 bits before subtracting. A tie, including a zero-length
  // edge, counts as vertical.
  const std::int64_t dx = static_cast<std::int64_t>(end.x) - start.x;
  const std::int64_t dy = static_cast<std::int64_t>(end.y) - start.y;
  return (dy < 0 ? -dy : dy) >= (dx < 0 ? -dx : dx);
}

RouteGeometry RouteGeometry::through(std::span<const doc::GridPoint> cells) {
  RouteGeometry g;
  // No cells give a default geometry. One cell gives start equal to end and no edges, and n cells
  // give n-1 edges joining neighbours.
  if (cells.empty()) return g;
  g.start = cells.front();
  g.end = cells.back();
  g.edges.reserve(cells.size() - 1);
  for (std::size_t i = 1; i < cells.size(); ++i) g.edges.insert_value({cells[i - 1], cells[i]});
  return g;
}

std::vector<Pos2> RouteGeometry::points() const {
  std::vector<Pos2> out;
  out.reserve(edges.size() + 1);
  out.push_back(cell_to_world(start));
  for (const auto& [id, edge] : edges) out.push_back(cell_to_world(edge.end));
  return out;
}

LinearPlaces::LinearPlaces(const RouteGeometry& geometry) : end_(cell_to_world(geometry.end)) {
  legs_.reserve(geometry.edges.size());
  for (const auto& [id, edge] : geometry.edges) {
    const Pos2 a = cell_to_world(edge.start);
    legs_.push_back({a, cell_to_world(edge.end) - a, edge.length_px(), edge.is_vertical()});
  }
}

LinearPosition LinearPlaces::at(std::int64_t distance) const {
  // Converts fixed-point units to pixels.
  float s = static_cast<float>(static_cast<double>(distance) / kFracPerPx);
  for (const Leg& leg : legs_) {
    // A NaN fails every <= comparison, so it is tested explicitly to stop at the first leg instead
    // of running to the end.
    if (s <= leg.length || std::isnan(s)) {
      // A zero-length edge has no direction to walk along: its start is the
      // only point it holds (dividing by its length would give NaN).
      if (leg.length == 0.0f) return {leg.start, leg.vertical};
      const float t = s / leg.length;
      return {leg.start + leg.run * t, leg.vertical};
    }
    // s becomes the distance still to walk once this leg is passed.
    s -= leg.length;
  }
  // A distance beyond the total length lands on the wire's end cell, reported as not vertical.
  return {end_, false};
}

LinearPosition RouteGeometry::map_linear_distance_to_position(std::int64_t distance) const {
  return LinearPlaces(*this).at(distance);
}

std::int64_t RouteGeometry::nearest_distance(Pos2 p) const {
  float best = std::numeric_limits<float>::infinity();
  float found = 0.0f;
  float travelled = 0.0f;
  for (const auto& [id, edge] : edges) {
    const EdgeDistance d = edge.distance(p);
    // The strict < keeps the earlier edge on a tie, so at a corner shared by two edges the
    // distance along the first edge is taken.
    if (d.perpendicular < best) {
      best = d.perpendicular;
      found = travelled + d.along;
    }
    travelled += edge.length_px();
  }
  // The conversion back to fixed point saturates at the int64 range.
  return base::saturating_cast<std::int64_t>(static_cast<double>(found) * kFracPerPx);
}

std::int64_t RouteGeometry::slide_along(std::int64_t distance, Vec2 delta) const {
  // A wire without edges has nowhere to slide, so it reports distance 0.
  if (edges.empty()) return 0;
  return nearest_distance(map_linear_distance_to_position(distance).pos + delta);
}

std::optional<float> RouteGeometry::hovered_edge_distance(Pos2 p) const {
  // Within 10.5 px of either end the wire counts as not hovered, whatever its edges.
  if (p.distance(cell_to_world(start)) <= kHoverPx || p.distance(cell_to_world(end)) <= kHoverPx)
    return std::nullopt;
  std::optional<float> best;
  for (const auto& [id, edge] : edges) {
    const float d = edge.distance(p).perpendicular;
    // Written as !(d <= kHoverPx) so that NaN distances are skipped as well as far ones.
    if (!(d <= kHoverPx)) continue;
    // Compares by total order, so the smallest hover distance wins and -0 ranks below +0.
    if (!best || total_order_key(d) < total_order_key(*best)) best = d;
  }
  return best;
}

}  // namespace quernel::editor::presentation
