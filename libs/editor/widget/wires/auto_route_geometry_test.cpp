/*
 * Checks geometry_from_points against hand-worked cases: each point sequence must give its edges
 * in key order, the first and last point as anchors, and no crossings.
 */
#include "editor/widget/wires/auto_route_geometry.h"

#include <vector>

#include <gtest/gtest.h>

#include "editor/widget/wires/testing/route_print.h"

namespace quernel::editor::widget {
namespace {

using doc::GridPoint;
using presentation::RouteEdge;
using router::LegPoint;
using router::point;

// Point builders for each leg kind; two points are on one leg only when their tags and ids are
// equal.
LegPoint direct(int x, int y) { return {router::LegDirect{}, point(x, y)}; }
LegPoint into(std::uint64_t id, int x, int y) { return {router::LegInto{id}, point(x, y)}; }
LegPoint out(std::uint64_t id, int x, int y) { return {router::LegOut{id}, point(x, y)}; }
LegPoint between(std::uint64_t from, std::uint64_t to, int x, int y) {
  return {router::LegBetween{from, to}, point(x, y)};
}

// Lists the edges in the order the geometry's map yields them, so cases compare against a plain
// vector.
std::vector<RouteEdge> edges_in(const presentation::RouteGeometry& g) {
  std::vector<RouteEdge> edges;
  std::uint64_t key = 0;
  for (const auto& [id, edge] : g.edges) {
    EXPECT_EQ(id.value, ++key);  // keyed 1, 2, 3 ...
    edges.push_back(edge);
  }
  return edges;
}

// The last three cases make no piece: a lone point, or two legs meeting at one cell, fall back to
// a zero-length edge at the start anchor, while no points leave (0,0) anchors and no edges.
TEST(GeometryFromPoints, OneEdgePerRunOfALeg) {
  const struct {
    const char* what;
    std::vector<LegPoint> points;
    std::vector<RouteEdge> edges;
    GridPoint start, end;
  } cases[] = {
      {"an elbow", {direct(0, 0), direct(5, 0), direct(5, 3)}, {{{0, 0}, {5, 0}}, {{5, 0}, {5, 3}}}, {0, 0}, {5, 3}},
      {"collinear pieces merge", {direct(0, 0), direct(2, 0), direct(5, 0)}, {{{0, 0}, {5, 0}}}, {0, 0}, {5, 0}},
      {"two legs do not merge",
       {into(0, 0, 0), into(0, 5, 0), out(0, 5, 0), out(0, 9, 0)},
       {{{0, 0}, {5, 0}}, {{5, 0}, {9, 0}}},
       {0, 0},
       {9, 0}},
      {"a leg back along its own line", {direct(0, 0), direct(5, 0), direct(2, 0)}, {{{0, 0}, {2, 0}}}, {0, 0}, {2, 0}},
      {"between legs of other waypoints",
       {between(1, 2, 0, 0), between(1, 2, 0, 4), between(2, 3, 0, 4), between(2, 3, 0, 8)},
       {{{0, 0}, {0, 4}}, {{0, 4}, {0, 8}}},
       {0, 0},
       {0, 8}},
      {"no points", {}, {}, {0, 0}, {0, 0}},
      {"one point", {direct(3, 4)}, {{{3, 4}, {3, 4}}}, {3, 4}, {3, 4}},
      {"ends that meet across legs", {into(0, 3, 4), out(0, 3, 4)}, {{{3, 4}, {3, 4}}}, {3, 4}, {3, 4}},
  };
  // geometry_from_points leaves crossings to others, so every case expects them empty.
  for (const auto& c : cases) {
    const presentation::RouteGeometry g = geometry_from_points(c.points);
    EXPECT_EQ(edges_in(g), c.edges) << c.what;
    EXPECT_EQ(g.start, c.start) << c.what;
    EXPECT_EQ(g.end, c.end) << c.what;
    EXPECT_TRUE(g.crossings.empty()) << c.what;
  }
}

}  // namespace
}  // namespace quernel::editor::widget
