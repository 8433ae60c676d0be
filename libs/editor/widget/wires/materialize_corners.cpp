#include "editor/widget/wires/materialize_corners.h"

#include <algorithm>
#include <cstdint>

#include "editor/widget/wires/cell_point.h"

namespace quernel::editor::widget {

namespace {

// Coordinate differences wrap in 32 bits; their products are exact in 64.
std::int64_t wrapped_difference(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

bool collinear(router::Point p, router::Point l, router::Point n) {
  const std::int64_t lhs = wrapped_difference(l.x.value, p.x.value) * wrapped_difference(n.y.value, p.y.value);
  const std::int64_t rhs = wrapped_difference(l.y.value, p.y.value) * wrapped_difference(n.x.value, p.x.value);
  return lhs == rhs;
}

}  // namespace

void keep_corners(std::vector<router::Point>& points) {
  // The corners kept so far are the first `kept` points: never more than
  // were read.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const router::Point n = points[i];
    if (kept == 0) {
      points[kept++] = n;
    } else if (n == points[kept - 1]) {
      continue;
    } else if (kept == 1) {
      points[kept++] = n;
    } else if (collinear(points[kept - 2], points[kept - 1], n)) {
      points[kept - 1] = n;
      // A run that came back to the corner before it ends there: the
      // repeat would read as collinear with whatever follows and leave a
      // spike or a point in the middle of a run.
      if (points[kept - 1] == points[kept - 2]) --kept;
    } else {
      points[kept++] = n;
    }
  }
  points.resize(kept);
}

std::vector<router::Point> corners_of(std::span<const router::Point> points) {
  std::vector<router::Point> out(points.begin(), points.end());
  keep_corners(out);
  return out;
}

presentation::IdMap<presentation::RouteEdge> edges_of(std::span<const router::Point> corners) {
  presentation::IdMap<presentation::RouteEdge> edges;
  set_edges(edges, corners);
  return edges;
}

void set_edges(presentation::IdMap<presentation::RouteEdge>& edges, std::span<const router::Point> corners) {
  const std::size_t needed = corners.empty() ? 0 : std::max<std::size_t>(corners.size() - 1, 1);
  // Memory far beyond the new wire's is let go rather than kept.
  if (edges.size() > 2 * needed + 64) edges = {};
  edges.clear();
  if (corners.empty()) return;
  // A wire whose ends meet still has an edge, of no length, at its anchor.
  if (corners.size() == 1) {
    edges.insert_value({to_grid(corners.front()), to_grid(corners.front())});
    return;
  }
  edges.reserve(corners.size() - 1);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    edges.insert_value({to_grid(corners[i - 1]), to_grid(corners[i])});
  }
}

}  // namespace quernel::editor::widget
