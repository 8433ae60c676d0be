/*
 * Tests the route queries against worked pixel numbers and against plain reference rules: IdMap's
 * numbering and order against a vector model over random runs, and LinearPlaces against an
 * edge-by-edge walk from the wire's start over random wires. Distances go through the
 * 2^24-per-pixel fixed-point scale via px, and wires are built from cells with
 * RouteGeometry::through. Each expected pixel value is a cell coordinate times 15, as the points
 * test shows ({10, 0} becomes {150, 0}). The random tests use fixed seeds, so a failure reproduces
 * with the run and step it prints.
 */
#include "editor/presentation/route.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "editor/testing/print.h"

namespace quernel::editor::presentation {
namespace {

using doc::GridPoint;
using geom::Pos2;
using geom::Vec2;

constexpr std::int64_t kFrac = 16777216;  // 2^24 per pixel

// Truncates toward zero, dropping anything below 1/2^24 of a pixel; every value passed in these
// tests converts exactly.
std::int64_t px(double v) { return static_cast<std::int64_t>(v * kFrac); }

RouteGeometry wire(std::vector<GridPoint> cells) { return RouteGeometry::through(cells); }

// After keys 1, 2 and 7 the next fresh key is 8, one past the largest, not the first gap at 3.
TEST(IdMap, InsertValueNumbersPastTheLargestKeyAndKeepsOrder) {
  IdMap<int> map;
  EXPECT_EQ(map.insert_value(10), EdgeId{1});
  map.insert(EdgeId{2}, 20);
  map.insert(EdgeId{7}, 70);
  EXPECT_EQ(map.insert_value(80), EdgeId{8});
  std::vector<std::uint64_t> keys;
  for (const auto& [key, value] : map) keys.push_back(key.value);
  EXPECT_EQ(keys, (std::vector<std::uint64_t>{1, 2, 7, 8}));
  // Replacing keeps the place; erasing keeps the others' order.
  map.insert(EdgeId{2}, 21);
  // Erasing key 1 a second time finds nothing, reports false and leaves the others in their order.
  EXPECT_TRUE(map.erase(EdgeId{1}));
  EXPECT_FALSE(map.erase(EdgeId{1}));
  keys.clear();
  for (const auto& [key, value] : map) keys.push_back(key.value);
  EXPECT_EQ(keys, (std::vector<std::uint64_t>{2, 7, 8}));
  EXPECT_EQ(*map.find(EdgeId{2}), 21);
  EXPECT_EQ(map.find(EdgeId{3}), nullptr);
}

// The kept largest key against the plain rule (one past the largest key
// present) over random runs of inserts, erases and clears.
TEST(IdMap, InsertValueAgreesWithTheLargestKeyPresentOverRandomRuns) {
  // Keys stay within 1..12 so fresh keys, replacements and erases collide often: a quarter of the
  // steps take a fresh key, a quarter insert or replace, case 7 clears one time in four and
  // otherwise erases, and the rest erase.
  std::mt19937 random(7);
  for (int run = 0; run < 50; ++run) {
    IdMap<int> map;
    std::vector<std::pair<std::uint64_t, int>> plain;
    for (int step = 0; step < 200; ++step) {
      const std::uint64_t key = random() % 12 + 1;
      switch (random() % 8) {
        case 0:
        case 1: {
          std::uint64_t top = 0;
          for (const auto& e : plain) top = std::max(top, e.first);
          // The model finds the largest key present by scanning, so a stale kept maximum after an
          // erase or a clear shows up as a wrong fresh key.
          ASSERT_EQ(map.insert_value(step), EdgeId{top + 1});
          plain.emplace_back(top + 1, step);
          break;
        }
        case 2:
        case 3: {
          map.insert(EdgeId{key}, step);
          const auto it = std::find_if(plain.begin(), plain.end(), [&](const auto& e) { return e.first == key; });
          if (it != plain.end()) it->second = step;
          else plain.emplace_back(key, step);
          break;
        }
        case 7:
          if (random() % 4 == 0) {
            map.clear();
            plain.clear();
            break;
          }
          [[fallthrough]];
        default: {
          const auto it = std::find_if(plain.begin(), plain.end(), [&](const auto& e) { return e.first == key; });
          ASSERT_EQ(map.erase(EdgeId{key}), it != plain.end());
          if (it != plain.end()) plain.erase(it);
        }
      }
      std::vector<std::pair<std::uint64_t, int>> entries;
      for (const auto& [id, value] : map) entries.emplace_back(id.value, value);
      ASSERT_EQ(entries, plain) << "run " << run << " step " << step;
      // Maps with the same entries are equal however they were reached.
      IdMap<int> rebuilt;
      // The defaulted equality compares the kept largest key as well as the entries, so this also
      // fails when top_ differs from the largest key present.
      for (const auto& [id, value] : plain) rebuilt.insert(EdgeId{id}, value);
      ASSERT_EQ(map, rebuilt);
    }
  }
}

TEST(RouteGeometry, PointsStartAtTheAnchorAndFollowTheEdges) {
  const RouteGeometry g = wire({{0, 0}, {10, 0}, {10, 6}});
  EXPECT_EQ(g.points(), (std::vector<Pos2>{{0, 0}, {150, 0}, {150, 90}}));
  // A default geometry has no edges, so only its start anchor at the origin remains.
  EXPECT_EQ(RouteGeometry{}.points(), (std::vector<Pos2>{{0, 0}}));
}

TEST(RouteGeometry, PositionAlongTheWire) {
  const RouteGeometry g = wire({{0, 0}, {10, 0}, {10, 6}});
  // The wire runs 150 px right, then 90 px down. 180 lies 30 px into the second edge, hence {150,
  // 30} and vertical, and 400 is past the 240 px total.
  const struct {
    double distance;
    Pos2 pos;
    bool vertical;
  } cases[] = {
      {45, {45, 0}, false},
      {0, {0, 0}, false},
      {-30, {-30, 0}, false},    // extrapolates backwards along the first edge
      {150, {150, 0}, false},    // the end of an edge belongs to it
      {180, {150, 30}, true},
      {400, {150, 90}, false},   // past the end: the end anchor
  };
  for (const auto& c : cases) {
    const LinearPosition at = g.map_linear_distance_to_position(px(c.distance));
    EXPECT_EQ(at.pos, c.pos) << c.distance;
    EXPECT_EQ(at.vertical, c.vertical) << c.distance;
  }
  // With no edges every distance lands on the end anchor, {3, 4} cells being {45, 60} pixels.
  RouteGeometry bare;
  bare.end = {3, 4};
  EXPECT_EQ(bare.map_linear_distance_to_position(px(12)).pos, (Pos2{45, 60}));
}

// The walk as the rule reads, edge by edge from the wire's start.
LinearPosition walked(const RouteGeometry& g, std::int64_t distance) {
  // The fixed-point distance becomes pixels through double before narrowing to float; the exact
  // float matches below require the code under test to round the same way.
  float s = static_cast<float>(static_cast<double>(distance) / kFrac);
  for (const auto& [id, edge] : g.edges) {
    const Pos2 a = cell_to_world(edge.start);
    const Vec2 d = cell_to_world(edge.end) - a;
    const float length = std::hypot(d.x, d.y);
    // Using <= gives an edge its own end point, and a negative s stays on the first edge and
    // extrapolates backwards along it.
    if (s <= length || std::isnan(s)) {
      // A zero-length edge answers its start, since s / length would be 0/0.
      if (length == 0.0f) return {a, edge.is_vertical()};
      return {a + d * (s / length), edge.is_vertical()};
    }
    s -= length;
  }
  // Past every edge the end anchor is given, reported as not vertical.
  return {cell_to_world(g.end), false};
}

TEST(LinearPlaces, PlaceEveryDistanceAsTheWalkFromTheStartDoes) {
  // Random wires of straight, diagonal and zero-length edges; distances
  // before the start, along, past the end, huge and all fractions.
  std::mt19937 random(57);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 200; ++round) {
    // Edges are horizontal, vertical, short diagonals (case 2) or zero-length (default), so the
    // walk meets every edge shape, and a round may have no edges at all.
    std::vector<GridPoint> cells{{pick(-20, 20), pick(-20, 20)}};
    for (int i = 0, n = pick(0, 12); i < n; ++i) {
      GridPoint next = cells.back();
      switch (pick(0, 3)) {
        case 0: next.x += pick(-30, 30); break;
        case 1: next.y += pick(-30, 30); break;
        case 2: next = {next.x + pick(-5, 5), next.y + pick(-5, 5)}; break;
        default: break;  // no length
      }
      cells.push_back(next);
    }
    const RouteGeometry g = wire(cells);
    const LinearPlaces places(g);
    for (int k = 0; k < 50; ++k) {
      // The int64 extremes lie far before and past any wire. The rest are quarter-pixel steps from
      // -25 to 750 px plus up to 2^20 units (1/16 of a pixel), so fractions land inside edges.
      const std::int64_t distance = k == 0 ? std::numeric_limits<std::int64_t>::max()
                                   : k == 1 ? std::numeric_limits<std::int64_t>::min()
                                            : std::int64_t{pick(-100, 3000)} * kFrac / 4 + pick(0, 1 << 20);
      const LinearPosition want = walked(g, distance);
      const LinearPosition at = places.at(distance);
      // Exact equality: LinearPlaces must reproduce the walk's float arithmetic, not merely
      // approximate it.
      ASSERT_EQ(at.pos, want.pos) << round << " " << distance;
      ASSERT_EQ(at.vertical, want.vertical) << round << " " << distance;
      ASSERT_EQ(g.map_linear_distance_to_position(distance).pos, want.pos);
    }
  }
}

TEST(RouteGeometry, ZeroLengthEdgeGivesItsStartNotNaN) {
  // A wire whose first edge has no length, as a stub that collapsed.
  const RouteGeometry g = wire({{2, 2}, {2, 2}, {8, 2}});
  // The first edge sits at {2, 2}, which is {30, 30} px, and has no length, so 0 and -5 both stop
  // at its start instead of extrapolating.
  for (const double d : {0.0, -5.0}) {
    const LinearPosition at = g.map_linear_distance_to_position(px(d));
    EXPECT_FALSE(std::isnan(at.pos.x) || std::isnan(at.pos.y)) << d;
    EXPECT_EQ(at.pos, (Pos2{30, 30})) << d;
    EXPECT_TRUE(at.vertical) << d;  // a zero-length edge reads as vertical
  }
  // 15 px passes the empty first edge into the second, which starts at x = 30, giving {45, 30};
  // sliding from 0 by 15 px right projects to the same distance.
  EXPECT_EQ(g.map_linear_distance_to_position(px(15)).pos, (Pos2{45, 30}));
  EXPECT_EQ(g.slide_along(px(0), Vec2{15, 0}), px(15));
}

TEST(RouteGeometry, SlideAlongProjectsBackOntoTheWire) {
  // A single 150 px horizontal edge: a sideways move projects back to 45, and a move past the end
  // stops at 150.
  const RouteGeometry g = wire({{0, 0}, {10, 0}});
  EXPECT_EQ(g.slide_along(px(45), Vec2{30, 0}), px(75));
  EXPECT_EQ(g.slide_along(px(45), Vec2{0, 60}), px(45));
  EXPECT_EQ(g.slide_along(px(45), Vec2{500, 0}), px(150));  // clamped to the edge
  // A wire without edges answers 0, and a NaN move also answers 0.
  EXPECT_EQ(RouteGeometry{}.slide_along(px(45), Vec2{1, 1}), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(g.slide_along(px(45), Vec2{nan, 0}), 0);

  // The nearest edge wins; on a tie the earlier one.
  const RouteGeometry corner = wire({{0, 0}, {10, 0}, {10, 10}});
  // From the corner {150, 0}, 60 px down lands on the vertical edge at 150 + 60 = 210.
  EXPECT_EQ(corner.slide_along(px(150), Vec2{0, 60}), px(210));
  // {140, 10} is 10 px from both edges (140 along the first, 10 along the second); the tie goes to
  // the first edge, giving 140.
  EXPECT_EQ(corner.slide_along(px(150), Vec2{-10, 10}), px(140));
  // {155, -5} is hypot(5, 5) from the corner through either edge, and both place it at 150.
  EXPECT_EQ(corner.slide_along(px(150), Vec2{5, -5}), px(150));
}

TEST(RouteGeometry, HoverNearEdgesButNotNearTheAnchors) {
  // Anchors at {0, 0} and {150, 150}: points 10.5 px along from either are left to the pins, while
  // the band around an edge takes 10.5 px but not 10.6.
  const RouteGeometry g = wire({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_FALSE(g.hovered_edge_distance({10.5f, 0}));  // on the edge, but the pin's
  EXPECT_FALSE(g.hovered_edge_distance({150, 139.5f}));
  ASSERT_TRUE(g.hovered_edge_distance({75, 5}));
  EXPECT_FLOAT_EQ(*g.hovered_edge_distance({75, 5}), 5.0f);
  EXPECT_FLOAT_EQ(*g.hovered_edge_distance({75, -10.5f}), 10.5f);
  EXPECT_FALSE(g.hovered_edge_distance({75, 10.6f}));
  EXPECT_FLOAT_EQ(*g.hovered_edge_distance({147, 60}), 3.0f);
}

TEST(RouteEdge, DistanceAlongAndAcross) {
  // The perpendicular is measured to the nearest point of the segment: {-3, 4} projects before the
  // start, so along clamps to 0 and the 3-4-5 distance to the start is given.
  const RouteEdge e{{0, 0}, {10, 0}};
  const EdgeDistance mid = e.distance({60, 8});
  EXPECT_FLOAT_EQ(mid.along, 60);
  EXPECT_FLOAT_EQ(mid.perpendicular, 8);
  const EdgeDistance before = e.distance({-3, 4});
  EXPECT_FLOAT_EQ(before.along, 0);
  EXPECT_FLOAT_EQ(before.perpendicular, 5);
  // A point edge at {15, 15} px gives the plain distance: {18, 19} is 3 and 4 away, so 5.
  const EdgeDistance point = RouteEdge{{1, 1}, {1, 1}}.distance({18, 19});
  EXPECT_FLOAT_EQ(point.along, 0);
  EXPECT_FLOAT_EQ(point.perpendicular, 5);
}

}  // namespace
}  // namespace quernel::editor::presentation
