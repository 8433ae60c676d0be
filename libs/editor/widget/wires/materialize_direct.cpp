/*
 * Lays a wire from the start anchor through each position to the end anchor without consulting any
 * router, inserting one elbow per slanted leg. It then reduces the points to corners and writes
 * their edges and the anchors into the geometry.
 */
#include "editor/widget/wires/materialize_direct.h"

#include <vector>

#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_corners.h"

namespace quernel::editor::widget {

namespace {

using router::Point;

Point horizontal_first(Point a, Point b) { return router::point(b.x.value, a.y.value); }
Point vertical_first(Point a, Point b) { return router::point(a.x.value, b.y.value); }

}  // namespace

void materialize_corners_direct(std::span<const Point> positions, presentation::RouteGeometry& geometry,
                                Anchors anchors) {
  std::vector<Point> chain;
  chain.reserve(positions.size() + 2);
  chain.push_back(to_router(anchors.start));
  chain.insert(chain.end(), positions.begin(), positions.end());
  chain.push_back(to_router(anchors.end));

  // Leg i joins chain[i] and chain[i + 1]; with no positions the only leg is 0 and takes the
  // first-leg rule.
  const std::size_t last_leg = positions.size();
  std::vector<Point> out{chain.front()};
  for (std::size_t leg = 0; leg < last_leg + 1; ++leg) {
    const Point a = chain[leg];
    const Point b = chain[leg + 1];
    if (a == b) continue;
    if (a.x != b.x && a.y != b.y) {
      Point corner;
      if (leg == 0) {
        corner = horizontal_first(a, b);
      } else if (leg == last_leg) {
        corner = vertical_first(a, b);
      } else {
        // The last two output points are distinct and share a row or a column.
        const bool running_vertically = out.size() >= 2 && out[out.size() - 2].x == out.back().x;
        corner = running_vertically ? vertical_first(a, b) : horizontal_first(a, b);
      }
      out.push_back(corner);
    }
    out.push_back(b);
  }

  set_edges(geometry.edges, corners_of(out));
  geometry.start = anchors.start;
  geometry.end = anchors.end;
}

}  // namespace quernel::editor::widget
