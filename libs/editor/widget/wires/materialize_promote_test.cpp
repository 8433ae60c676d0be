#include "editor/widget/wires/materialize_promote.h"

#include <vector>

#include <gtest/gtest.h>

#include "editor/widget/wires/testing/route_print.h"

namespace quernel::editor::widget {
namespace {

using doc::GridPoint;
using doc::Waypoint;
using presentation::RouteGeometry;
using Waypoints = std::vector<Waypoint>;

RouteGeometry wire(std::vector<GridPoint> cells) { return RouteGeometry::through(cells); }

TEST(PromoteCornersToWaypoints, RebuildsTheEdgesAndKeepsLocksOnTheSameCells) {
  const struct {
    const char* what;
    std::vector<GridPoint> wire;
    Waypoints previous;
    std::vector<GridPoint> corners;
    Waypoints result;
  } cases[] = {
      {"corners become waypoints", {{0, 0}, {3, 0}, {3, 3}, {6, 3}}, {}, {{0, 0}, {3, 0}, {3, 3}, {6, 3}},
       {{{3, 0}, false}, {{3, 3}, false}}},
      {"an overshoot collapses", {{0, 0}, {10, 0}, {5, 0}}, {{{10, 0}, false}}, {{0, 0}, {5, 0}}, {}},
      {"straight runs collapse", {{0, 0}, {2, 0}, {4, 0}, {4, 4}}, {}, {{0, 0}, {4, 0}, {4, 4}}, {{{4, 0}, false}}},
      // A lock stays with its cell; a corner at a new cell comes back unlocked,
      // and a lock whose cell is no longer a corner is gone.
      {"locks", {{0, 0}, {3, 0}, {3, 3}, {6, 3}}, {{{3, 0}, true}, {{5, 5}, true}, {{3, 3}, false}},
       {{0, 0}, {3, 0}, {3, 3}, {6, 3}}, {{{3, 0}, true}, {{3, 3}, false}}},
  };
  for (const auto& c : cases) {
    RouteGeometry g = wire(c.wire);
    g.crossings.push_back({{1, 0}, presentation::Orientation::Horizontal});
    const Waypoints result = promote_corners_to_waypoints(c.previous, g);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(g.edges, wire(c.corners).edges) << c.what;
    EXPECT_EQ(g.start, c.wire.front()) << c.what;
    EXPECT_EQ(g.end, c.wire.back()) << c.what;
    EXPECT_EQ(g.crossings.size(), 1u) << c.what;
  }
}

TEST(PromoteCornersToWaypoints, ReadsTheAnchorsAndEdgeEndsOnly) {
  // Edge starts are not read, and the anchors frame the edge ends.
  RouteGeometry g;
  g.start = {0, 0};
  g.end = {4, 4};
  g.edges.insert_value({{99, 99}, {4, 0}});
  EXPECT_EQ(promote_corners_to_waypoints({}, g), (Waypoints{{{4, 0}, false}}));
  EXPECT_EQ(g.edges, wire({{0, 0}, {4, 0}, {4, 4}}).edges);
  // A wire without edges is its two anchors.
  RouteGeometry bare;
  bare.start = {1, 1};
  bare.end = {1, 5};
  EXPECT_TRUE(promote_corners_to_waypoints({}, bare).empty());
  EXPECT_EQ(bare.edges, wire({{1, 1}, {1, 5}}).edges);
}

}  // namespace
}  // namespace quernel::editor::widget
