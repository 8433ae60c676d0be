/*
 * Checks materialize_corners_direct on hand-worked cases for each elbow rule. On random inputs, it
 * checks that every edge it writes joins its neighbours and runs horizontally or vertically.
 */
#include "editor/widget/wires/materialize_direct.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/widget/wires/testing/route_print.h"
#include "editor/widget/wires/testing/wire_checks.h"
#include "router/testing/printing.h"

namespace quernel::editor::widget {
namespace {

using doc::GridPoint;
using presentation::RouteGeometry;
using router::point;
using Points = std::vector<router::Point>;

RouteGeometry wire(std::vector<GridPoint> cells) { return RouteGeometry::through(cells); }

TEST(MaterializeCornersDirect, BendsEachSlantedLegOnce) {
  // In the zero-length case, the leg from (0, 0) to (4, 4) is a middle leg with only one point
  // drawn before it, so it bends horizontal first at (4, 0). The leg to (8, 8) is still last and
  // bends vertical first at (4, 8).
  const struct {
    const char* what;
    Points positions;
    Anchors anchors;
    std::vector<GridPoint> corners;
  } cases[] = {
      {"first leg horizontal first", {point(3, 4)}, {{0, 0}, {3, 8}}, {{0, 0}, {3, 0}, {3, 8}}},
      {"straight legs kept", {point(0, 5)}, {{0, 0}, {5, 5}}, {{0, 0}, {0, 5}, {5, 5}}},
      {"last leg vertical first", {point(5, 5)}, {{0, 0}, {10, 10}}, {{0, 0}, {5, 0}, {5, 10}, {10, 10}}},
      {"no positions: one elbow", {}, {{0, 0}, {4, 6}}, {{0, 0}, {4, 0}, {4, 6}}},
      // A middle leg after a vertical run keeps running vertically ...
      {"middle after vertical", {point(0, 4), point(6, 9)}, {{0, 0}, {6, 12}},
       {{0, 0}, {0, 9}, {6, 9}, {6, 12}}},
      // ... and after a horizontal run, horizontally.
      {"middle after horizontal", {point(4, 0), point(6, 9)}, {{0, 0}, {6, 12}}, {{0, 0}, {6, 0}, {6, 12}}},
      // A zero-length leg keeps its number: the leg after it is still the last.
      {"zero-length leg", {point(0, 0), point(4, 4)}, {{0, 0}, {8, 8}},
       {{0, 0}, {4, 0}, {4, 8}, {8, 8}}},
  };
  for (const auto& c : cases) {
    RouteGeometry g;
    // A crossing seeded beforehand must survive, since the direct relay writes only edges and
    // anchors.
    g.crossings.push_back({{1, 1}, presentation::Orientation::Horizontal});
    materialize_corners_direct(c.positions, g, c.anchors);
    EXPECT_EQ(g.edges, wire(c.corners).edges) << c.what;
    EXPECT_EQ(g.start, c.anchors.start) << c.what;
    EXPECT_EQ(g.end, c.anchors.end) << c.what;
    EXPECT_EQ(g.crossings.size(), 1u) << c.what;
  }
}

TEST(MaterializeCornersDirect, EveryEdgeIsHorizontalOrVertical) {
  std::mt19937 rng(11);
  // Cells from -10 to 10 keep points close, making repeats and shared rows or columns likely.
  const auto cell = [&] { return static_cast<std::int32_t>(rng() % 21) - 10; };
  for (int trial = 0; trial < 200; ++trial) {
    Points positions;
    // Trials cycle through zero to five positions.
    for (int i = 0, n = trial % 6; i < n; ++i) positions.push_back(point(cell(), cell()));
    const Anchors anchors{{cell(), cell()}, {cell(), cell()}};
    RouteGeometry g;
    materialize_corners_direct(positions, g, anchors);
    EXPECT_TRUE(testing::joined_and_orthogonal(g)) << "trial " << trial;
  }
}

}  // namespace
}  // namespace quernel::editor::widget
