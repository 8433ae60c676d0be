/*
 * Tests for laying stored wires: without a router, straight clear legs are taken as they stand and
 * any other leg defers the whole wire, leaving the geometry untouched. With a router, waypoints on
 * obstacles are left out but their locks come back, only the collapsed edges are costed, a leg
 * hugging a block bends away, and the edges always join and stay orthogonal. Randomized trials
 * check that `lay_route` and the window-router calls lay the same wire as `materialize_route`.
 * Each call gets a freshly built router, since laying a wire costs its edges into the router and
 * would steer the next call.
 */
#include "editor/widget/wires/materialize_route.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/widget/wires/testing/route_print.h"
#include "editor/widget/wires/testing/wire_checks.h"
#include "router/builder.h"
#include "router/testing/printing.h"
#include "router/testing/scenes.h"

namespace quernel::editor::widget {
namespace {

using doc::GridPoint;
using doc::Waypoint;
using presentation::RouteGeometry;
using router::Block;
using router::point;
using Waypoints = std::vector<Waypoint>;

// Expected geometry through a chain of cells; most checks compare only its edges, so its anchors
// need not match the call's.
RouteGeometry wire(std::vector<GridPoint> cells) { return RouteGeometry::through(cells); }

// A geometry no writer here would produce, to see whether a call wrote.
RouteGeometry untouched() {
  // A column at x = -7 plus one crossing: a call that writes anything changes the edges or the
  // anchors. The crossing also lets the checks below show that the crossings are left alone.
  RouteGeometry g = wire({{-7, -7}, {-7, 9}});
  g.crossings.push_back({{-7, 0}, presentation::Orientation::Vertical});
  return g;
}

// A closed router with the given blocks and lattice points. Each check builds its own, because
// `materialize_route` costs the edges it lays into the router it is given.
router::ClosedRouter router_with(std::vector<Block> blocks, std::vector<router::Point> points) {
  router::RouterNGBuilder b;
  for (const Block& r : blocks) b.add_block(r.x0, r.y0, r.x1, r.y1);
  b.points = std::move(points);
  return std::move(b).build_closed();
}

TEST(MaterializeRoute, WithoutARouterLaysStraightClearLegsOrDefers) {
  // `geometry` and `result` matter only when the case does not defer. In "straight through a
  // waypoint", (0,0)->(5,0)->(9,0) merges into one edge, so the locked waypoint is no longer a
  // corner and is not handed back.
  const struct {
    const char* what;
    Waypoints waypoints;
    Anchors anchors;
    std::vector<Block> obstacles;
    bool defers;
    RouteGeometry geometry;  // when it does not defer
    Waypoints result;
  } cases[] = {
      // Ends that meet keep one edge of no length.
      {"one cell", {{{2, 2}, true}}, {{2, 2}, {2, 2}}, {}, false, wire({{2, 2}, {2, 2}}), {}},
      {"a corner", {{{3, 0}, false}}, {{0, 0}, {3, 4}}, {}, false, wire({{0, 0}, {3, 0}, {3, 4}}), {{{3, 0}, false}}},
      {"straight through a waypoint", {{{5, 0}, true}}, {{0, 0}, {9, 0}}, {}, false, wire({{0, 0}, {9, 0}}), {}},
      {"across an obstacle", {}, {{0, 0}, {10, 0}}, {{4, -2, 6, 2}}, true, {}, {}},
      {"along an obstacle's edge line", {}, {{0, 2}, {10, 2}}, {{4, -2, 6, 2}}, true, {}, {}},
      {"hugging an obstacle", {}, {{0, 3}, {10, 3}}, {{4, -2, 6, 2}}, true, {}, {}},
      {"touching an obstacle with its end", {}, {{0, 0}, {4, 0}}, {{4, -2, 6, 2}}, false, wire({{0, 0}, {4, 0}}), {}},
      {"a slanted leg", {{{3, 4}, false}}, {{0, 0}, {3, 8}}, {}, true, {}, {}},
      {"an obstacle's waypoint stays in the chain", {{{5, 0}, false}}, {{0, 10}, {10, 10}}, {{4, -2, 6, 2}}, true, {}, {}},
  };
  // Every case starts from `untouched()`, so a deferring call can be shown to have written
  // nothing.
  for (const auto& c : cases) {
    const Obstacles obstacles(c.obstacles);
    RouteGeometry g = untouched();
    // No router, so every leg must lay straight or the call answers none.
    const auto result = materialize_route(c.waypoints, g, c.anchors, obstacles, nullptr);
    if (c.defers) {
      EXPECT_FALSE(result.has_value()) << c.what;
      EXPECT_EQ(g, untouched()) << c.what;
      continue;
    }
    ASSERT_TRUE(result.has_value()) << c.what;
    EXPECT_EQ(*result, c.result) << c.what;
    EXPECT_EQ(g.edges, c.geometry.edges) << c.what;
    // The anchors are copied in as given, even when the wire is a single edge of no length.
    EXPECT_EQ(g.start, c.anchors.start) << c.what;
    EXPECT_EQ(g.end, c.anchors.end) << c.what;
    EXPECT_EQ(g.crossings, untouched().crossings) << c.what;  // never its business
  }
}

TEST(MaterializeRoute, WithARouterLeavesOutWaypointsOnObstaclesButKeepsTheirLocks) {
  // The obstacle's waypoint is left out, so the wire runs straight below it.
  {
    const Obstacles obstacles({Block{4, -2, 6, 2}});
    router::ClosedRouter router = router_with({{4, -2, 6, 2}}, {point(0, 10), point(10, 10)});
    RouteGeometry g;
    // The same scene defers without a router (the last case above), because there the waypoint
    // stays in the chain and makes slanted legs.
    const auto result = materialize_route(Waypoints{{{5, 0}, false}}, g, {{0, 10}, {10, 10}}, obstacles, &router);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->empty());
    EXPECT_EQ(g.edges, wire({{0, 10}, {10, 10}}).edges);
  }
  // The router knows no node here and answers with its elbow, whose corner
  // stands where the left-out waypoint was locked: the lock comes back.
  {
    const Obstacles obstacles({Block{4, -1, 6, 1}});
    router::ClosedRouter router = router_with({}, {});
    RouteGeometry g;
    const auto result = materialize_route(Waypoints{{{5, 0}, true}}, g, {{0, 0}, {5, 5}}, obstacles, &router);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(g.edges, wire({{0, 0}, {5, 0}, {5, 5}}).edges);
    // Locks are matched by cell against every input waypoint, left out or not, so the elbow at
    // (5,0) is locked again.
    EXPECT_EQ(*result, (Waypoints{{{5, 0}, true}}));
  }
}

TEST(MaterializeRoute, CostsTheCollapsedEdgesOnce) {
  // Nodes at x = 0, 10 and 20 on row 0.
  const auto three_points = [] { return router_with({}, {point(0, 0), point(10, 0), point(20, 0)}); };
  const Obstacles none({});
  const struct {
    const char* what;
    Waypoints waypoints;
    Anchors anchors;
    RouteGeometry geometry;
  } cases[] = {
      // Out to 20 and back to 10: only 0..10 is wire.
      {"spike", {{{20, 0}, false}}, {{0, 0}, {10, 0}}, wire({{0, 0}, {10, 0}})},
      // Two legs on one line: one edge, costed once.
      {"straight run", {{{10, 0}, false}}, {{0, 0}, {20, 0}}, wire({{0, 0}, {20, 0}})},
  };
  for (const auto& c : cases) {
    router::ClosedRouter router = three_points();
    RouteGeometry g;
    ASSERT_TRUE(materialize_route(c.waypoints, g, c.anchors, none, &router).has_value()) << c.what;
    EXPECT_EQ(g.edges, c.geometry.edges) << c.what;
    // The expected router gets each expected edge costed once, at WIRE_COST. Equal fingerprints
    // mean the spike's 10..20 stretch, laid out and back and then cut, cost nothing, and the
    // straight run was not costed once per leg.
    router::ClosedRouter expected = three_points();
    for (const auto& [id, edge] : c.geometry.edges) {
      expected.add_wire_cost(edge.start.x, edge.start.y, edge.end.x, edge.end.y, router::WIRE_COST);
    }
    EXPECT_EQ(router.fingerprint(), expected.fingerprint()) << c.what;
  }
  // Without a router nothing is costed, and a deferring call costs nothing.
  router::ClosedRouter router = three_points();
  const auto before = router.fingerprint();
  RouteGeometry g;
  // The leg (0,0)->(10,10) is slanted, so the call defers. The router is never handed over, and
  // its fingerprint must stay as it was.
  EXPECT_FALSE(materialize_route({}, g, {{0, 0}, {10, 10}}, none, nullptr).has_value());
  EXPECT_EQ(router.fingerprint(), before);
}

TEST(MaterializeRoute, AStraightLegBesideABlockBendsOutIntoTheGutter) {
  // Two pins on the west side of one block, anchored one cell out, with
  // their seeds one cell further out.
  const Block block{10, 0, 20, 10};
  router::RouterNGBuilder b;
  b.add_block(block.x0, block.y0, block.x1, block.y1);
  // Seeds at x = 8, one cell further out from the block than the anchors at x = 9.
  b.seeds.push_back({8, 2, router::Cost{0}, false});
  b.seeds.push_back({8, 8, router::Cost{0}, false});
  b.points = {point(9, 2), point(9, 8)};
  router::ClosedRouter router = std::move(b).build_closed();
  const Obstacles obstacles({block});
  const Anchors anchors{{9, 2}, {9, 8}};

  RouteGeometry g;
  // Without a router the vertical leg at x = 9 hugs the block's west side at x = 10, so it defers.
  // `g` is then written by the routed call.
  EXPECT_FALSE(materialize_route({}, g, anchors, obstacles, nullptr).has_value());
  ASSERT_TRUE(materialize_route({}, g, anchors, obstacles, &router).has_value());
  EXPECT_TRUE(testing::joined_and_orthogonal(g));
  EXPECT_GT(g.edges.size(), 1u) << ::testing::PrintToString(g);
  for (const auto& [id, edge] : g.edges) {
    // An edge lying wholly on column 9 would be the hugging leg laid straight; the router must
    // move the run out.
    EXPECT_FALSE(edge.start.x == 9 && edge.end.x == 9) << ::testing::PrintToString(g);
  }
}

TEST(MaterializeRoute, EveryEdgeIsHorizontalOrVerticalWhateverTheCorners) {
  // Blocks on a grid; waypoints anywhere, most off the anchors' rows and
  // columns, some inside blocks; with and without the ends on the lattice.
  const router::RouterNGBuilder scene = router::testing::grid_scene(3);
  const Obstacles obstacles(scene.blocks);
  std::mt19937 rng(5);
  // Cells in -5..44, so anchors and waypoints often land inside or beside the blocks of the grid
  // scene.
  const auto cell = [&] { return static_cast<std::int32_t>(rng() % 50) - 5; };
  for (int trial = 0; trial < 40; ++trial) {
    const Anchors anchors{{cell(), cell()}, {cell(), cell()}};
    Waypoints waypoints;
    // Zero to three waypoints, alternately locked and unlocked.
    for (int i = 0, n = trial % 4; i < n; ++i) waypoints.push_back({{cell(), cell()}, i % 2 == 0});
    router::RouterNGBuilder b = scene;
    // Even trials put the anchors and waypoints on the lattice; odd trials leave them off it, so
    // both kinds of leg search are exercised.
    if (trial % 2 == 0) {
      b.points.push_back(point(anchors.start.x, anchors.start.y));
      b.points.push_back(point(anchors.end.x, anchors.end.y));
      for (const Waypoint& w : waypoints) b.points.push_back(point(w.pos.x, w.pos.y));
    }
    // Copies are taken before `build_closed` consumes `b`, so every variant below starts from an
    // identical, uncosted router.
    router::RouterNGBuilder again = b;
    router::RouterNGBuilder windowed = b;
    router::ClosedRouter router = std::move(b).build_closed();
    RouteGeometry g;
    const auto result = materialize_route(waypoints, g, anchors, obstacles, &router);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(testing::joined_and_orthogonal(g)) << "trial " << trial;
    EXPECT_EQ(g.start, anchors.start);
    EXPECT_EQ(g.end, anchors.end);
    // The answer is the interior corners, in order.
    std::vector<GridPoint> interior;
    // Each edge's end is a corner; the last edge ends at the end anchor, which is not a waypoint,
    // so it is dropped.
    for (const auto& [id, edge] : g.edges) interior.push_back(edge.end);
    if (!interior.empty()) interior.pop_back();
    std::vector<GridPoint> answered;
    for (const Waypoint& w : *result) answered.push_back(w.pos);
    EXPECT_EQ(answered, interior) << "trial " << trial;

    // Laid for a caller that drops the corners, the wire is the same.
    router::ClosedRouter second = std::move(again).build_closed();
    RouteGeometry laid;
    // A second fresh router is used so costs from the first call cannot change this lay.
    EXPECT_TRUE(lay_route(waypoints, laid, anchors, obstacles, &second));
    EXPECT_EQ(laid, g) << "trial " << trial;
    router::RouterNGBuilder windowed_again = windowed;
    router::WindowRouter windows(std::move(windowed));
    RouteGeometry on_windows;
    const auto answered_on_windows = materialize_route_on_windows(waypoints, on_windows, anchors, obstacles, windows);
    router::WindowRouter windows_again(std::move(windowed_again));
    RouteGeometry laid_on_windows;
    // The window calls need not always lay the wire, but the boolean form must agree with whether
    // the optional form answered.
    EXPECT_EQ(lay_route_on_windows(waypoints, laid_on_windows, anchors, obstacles, windows_again),
              answered_on_windows.has_value());
    EXPECT_EQ(laid_on_windows, on_windows) << "trial " << trial;
    RouteGeometry unrouted = untouched();
    // Both routerless runs start from `untouched()`, so a deferral compares equal as well as a
    // straight lay.
    const bool straight = materialize_route(waypoints, unrouted, anchors, obstacles, nullptr).has_value();
    RouteGeometry unrouted_laid = untouched();
    EXPECT_EQ(lay_route(waypoints, unrouted_laid, anchors, obstacles, nullptr), straight) << "trial " << trial;
    EXPECT_EQ(unrouted_laid, unrouted) << "trial " << trial;
  }
}

}  // namespace
}  // namespace quernel::editor::widget
