/*
 * Tests the two preview reroutes on small fixed lattices. reroute_preview_closed shifts the
 * waypoints by the given offsets but not the anchors, and keeps the geometry's crossings.
 * reroute_preview_excluding drops excluded, covered and repeated waypoints and leaves no
 * crossings. Edges are compared against a wire built through the expected corners.
 */
#include "editor/widget/wires/auto_route_preview.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "editor/widget/wires/testing/route_print.h"
#include "editor/widget/wires/testing/wire_checks.h"
#include "router/builder.h"
#include "router/testing/printing.h"

namespace quernel::editor::widget {
namespace {

using doc::GridPoint;
using doc::Waypoint;
using presentation::Crossing;
using presentation::RouteGeometry;
using router::point;
using Waypoints = std::vector<Waypoint>;

// Expected geometry is built through the corners so that only its edges are compared.
RouteGeometry wire(std::vector<GridPoint> cells) { return RouteGeometry::through(cells); }

// Nodes at x = 0, 10 and 20 on row 0.
router::ClosedRouter three_points() {
  router::RouterNGBuilder b;
  b.points = {point(0, 0), point(10, 0), point(20, 0)};
  return std::move(b).build_closed();
}

// No lattice nodes away from the block at (4, 4)-(5, 5), so every leg
// out there is the router's elbow: horizontal first, then vertical.
router::ClosedRouter one_block() {
  router::RouterNGBuilder b;
  b.add_block(4, 4, 5, 5);
  return std::move(b).build_closed();
}

RouteGeometry with_a_crossing() {
  RouteGeometry g;
  g.crossings.push_back({{3, 3}, presentation::Orientation::Vertical});
  return g;
}

TEST(ReroutePreview, AStraightWireEndsTwentyPerCellHeavier) {
  const std::unordered_set<std::size_t> none;
  for (const bool closed : {true, false}) {
    router::ClosedRouter router = three_points();
    router::ClosedRouter expected = three_points();
    // The expected router is the same lattice with the span from (0, 0) to (20, 0) costed at twice
    // the raw wire cost. Equal fingerprints show that either preview lays that cost on the router
    // it is given.
    expected.add_wire_cost(0, 0, 20, 0, router::Cost{2 * router::WIRE_COST.raw});
    RouteGeometry g = with_a_crossing();
    const Anchors anchors{{0, 0}, {20, 0}};
    if (closed) {
      reroute_preview_closed({}, g, anchors, 0, 0, router);
    } else {
      reroute_preview_excluding({}, g, anchors, none, router);
    }
    EXPECT_EQ(g.edges, wire({{0, 0}, {20, 0}}).edges) << closed;
    EXPECT_EQ(router.fingerprint(), expected.fingerprint()) << closed;
    // Only the excluding re-solve replaces the whole geometry.
    EXPECT_EQ(g.crossings.size(), closed ? 1u : 0u);
  }
}

TEST(ReroutePreview, ClosedShiftsTheWaypointsButNotTheAnchors) {
  router::ClosedRouter router = one_block();
  RouteGeometry g = with_a_crossing();
  // The waypoint (20, 25) shifted by (2, -1) lands at (22, 24). Each leg away from the block bends
  // horizontal first, giving (30, 31), (22, 31), (22, 24), (40, 24), (40, 43).
  reroute_preview_closed(Waypoints{{{20, 25}, true}}, g, {{30, 31}, {40, 43}}, 2, -1, router);
  EXPECT_EQ(g.edges, wire({{30, 31}, {22, 31}, {22, 24}, {40, 24}, {40, 43}}).edges);
  EXPECT_EQ(g.start, (GridPoint{30, 31}));
  EXPECT_EQ(g.end, (GridPoint{40, 43}));
  EXPECT_EQ(g.crossings, with_a_crossing().crossings);

  // A shift past the 32-bit range stops at its end.
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  // MAX - 1 shifted by 5 ends at MAX rather than wrapping negative; both anchors at the origin
  // make the wire run out to it and back.
  reroute_preview_closed(Waypoints{{{MAX - 1, 0}, false}}, g, {{0, 0}, {0, 0}}, 5, 0, router);
  EXPECT_EQ(g.edges, wire({{0, 0}, {MAX, 0}, {0, 0}}).edges);
}

TEST(ReroutePreview, ExcludingLeavesOutExcludedCoveredAndRepeatedWaypoints) {
  router::ClosedRouter router = one_block();
  RouteGeometry g = with_a_crossing();
  const Waypoints waypoints{
      {{20, 23}, false},  // excluded by index
      {{5, 5}, true},     // on the block's border
      {{25, 27}, false},  // kept
      {{25, 27}, true},   // the same cell again
  };
  // Only (25, 27) survives, so the legs bend at (25, 31) and (40, 27).
  reroute_preview_excluding(waypoints, g, {{30, 31}, {40, 43}}, {0}, router);
  EXPECT_EQ(g.edges, wire({{30, 31}, {25, 31}, {25, 27}, {40, 27}, {40, 43}}).edges);
  EXPECT_EQ(g.start, (GridPoint{30, 31}));
  EXPECT_EQ(g.end, (GridPoint{40, 43}));
  EXPECT_TRUE(g.crossings.empty());
  EXPECT_TRUE(testing::joined_and_orthogonal(g));
}

}  // namespace
}  // namespace quernel::editor::widget
