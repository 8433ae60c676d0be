/*
 * Checks waypoint routing against small scenes: straight clear legs kept as their two ends, other
 * legs handed to the router's search or its fallback, leg labels with seams repeated, the heading
 * carried from leg to leg, costing applied leg by leg unless `no_bump`, and the route tool's fixed
 * legs plus head matching a full route. Router fingerprints taken before and after a call show
 * whether any wire cost was added.
 */
#include "router/waypoint_route.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/testing/printing.h"
#include "router/testing/scenes.h"

namespace quernel::router {
namespace {

using Points = std::vector<Point>;
using Items = std::vector<LegPoint>;
using Ids = std::vector<std::uint64_t>;

// A closed router over one block spanning (0, 0) to (10, 10), plus the given points; most tests
// below share this scene.
ClosedRouter block_with_points(std::vector<Point> points) {
  RouterNGBuilder b;
  b.add_block(0, 0, 10, 10);
  b.points = std::move(points);
  return std::move(b).build_closed();
}

// Drops the leg labels so a route can be compared with a plain point list.
Points points_of(const Items& items) {
  Points out;
  for (const LegPoint& p : items) out.push_back(p.point);
  return out;
}

TEST(RouterWaypoints, ClearStraightLegIsTakenVerbatim) {
  RouterNGBuilder b;
  b.points = {point(0, 0), point(10, 0)};
  ClosedRouter router = std::move(b).build_closed();
  const LegPath leg = route_leg_preferring_straight(router, 0, 0, 10, 0, Direction::Up);
  EXPECT_EQ(leg.points, (Points{point(0, 0), point(10, 0)}));
  // Arrival follows the direction of travel from (0, 0) to (10, 0); the Up heading passed in does
  // not force a turn on a straight leg.
  EXPECT_EQ(leg.arrival, Direction::Right);
  // Straight and clear even off the lattice: no search, no fallback.
  const LegPath off = route_leg_preferring_straight(router, 3, 7, 3, 2, Direction::None);
  EXPECT_EQ(off.points, (Points{point(3, 7), point(3, 2)}));
  // y falls from 7 to 2, which is Up, so y grows downwards in these scenes.
  EXPECT_EQ(off.arrival, Direction::Up);
}

TEST(RouterWaypoints, HuggingBlockedZeroLengthAndDiagonalLegsAreSearched) {
  // One cell off the block's right side, along it: searched. Cells that
  // close to a block are no lattice nodes, so the search falls back.
  ClosedRouter router = block_with_points({point(11, 2), point(11, 8)});
  const LegPath hug = route_leg_preferring_straight(router, 11, 2, 11, 8, Direction::None);
  // The fallback repeats its start, giving three points for a straight leg; arrival is Down
  // because y rises from 2 to 8.
  EXPECT_EQ(hug.points, (Points{point(11, 2), point(11, 2), point(11, 8)}));
  EXPECT_EQ(hug.arrival, Direction::Down);

  // Between the ends of two column pieces beside the block: the search
  // bows out around it.
  RouterNGBuilder b;
  b.add_block(0, 0, 10, 10);
  b.seeds = {{11, -20, Cost{0}, true}, {11, 20, Cost{0}, true}};
  ClosedRouter beside = std::move(b).build_closed();
  const LegPath bow = route_leg_preferring_straight(beside, 11, 0, 11, 10, Direction::None);
  EXPECT_GT(bow.points.size(), 2u);
  EXPECT_EQ(bow.points.front(), point(11, 0));
  EXPECT_EQ(bow.points.back(), point(11, 10));
  // No point may lie at or left of column 11 strictly between rows 0 and 10, so the path must
  // leave the column beside the block.
  for (const Point& p : bow.points) EXPECT_FALSE(p.x.value <= 11 && p.y.value > 0 && p.y.value < 10);

  // Through the block: the search goes round it.
  ClosedRouter through = block_with_points({point(-5, 5), point(15, 5)});
  const LegPath around = route_leg_preferring_straight(through, -5, 5, 15, 5, Direction::None);
  for (const Point& p : around.points) EXPECT_FALSE(p.x.value > 0 && p.x.value < 10 && p.y.value > 0 && p.y.value < 10);
  // No point lies strictly inside the block, and the detour bends exactly twice.
  EXPECT_EQ(testing::bends(around.points), 2);

  // A zero-length leg on a node is that node; off the lattice, the fallback.
  EXPECT_EQ(route_leg_preferring_straight(through, -5, 5, -5, 5, Direction::Left).points, (Points{point(-5, 5)}));
  // The same zero-length leg off the lattice yields three equal points instead of one.
  EXPECT_EQ(route_leg_preferring_straight(router, 40, 40, 40, 40, Direction::Left).points,
            (Points{point(40, 40), point(40, 40), point(40, 40)}));
  // A diagonal leg off the lattice falls back to an L.
  EXPECT_EQ(route_leg_preferring_straight(router, 40, 40, 45, 50, Direction::None).points,
            (Points{point(40, 40), point(45, 40), point(45, 50)}));
}

TEST(RouterWaypoints, EachLegLabelledAndSeamsStandTwice) {
  RouterNGBuilder b;
  b.points = {point(0, 0), point(10, 0), point(10, 10), point(20, 10)};
  ClosedRouter router = std::move(b).build_closed();
  const WaypointPositions positions{{7, point(10, 0)}, {3, point(10, 10)}};

  const Ids none;
  // No ids make a single LegDirect leg, and `no_bump` keeps the router unchanged between calls.
  const Items direct = RouteRequest{none, positions, point(0, 0), point(10, 0), true}.route(router);
  EXPECT_EQ(direct, (Items{{LegDirect{}, point(0, 0)}, {LegDirect{}, point(10, 0)}}));

  const Ids one{7};
  // The seam (10, 0) closes LegInto{7} and opens LegOut{7}.
  const Items via = RouteRequest{one, positions, point(0, 0), point(10, 10), true}.route(router);
  EXPECT_EQ(via, (Items{{LegInto{7}, point(0, 0)}, {LegInto{7}, point(10, 0)},
                        {LegOut{7}, point(10, 0)}, {LegOut{7}, point(10, 10)}}));

  const Ids two{7, 3};
  const Items both = RouteRequest{two, positions, point(0, 0), point(20, 10), true}.route(router);
  // Legs follow the order of `ids` (7 then 3), not the map's sorted key order.
  EXPECT_EQ(both, (Items{{LegInto{7}, point(0, 0)}, {LegInto{7}, point(10, 0)},
                         {LegBetween{7, 3}, point(10, 0)}, {LegBetween{7, 3}, point(10, 10)},
                         {LegOut{3}, point(10, 10)}, {LegOut{3}, point(20, 10)}}));
}

TEST(RouterWaypoints, HeadingCarriesFromLegToLeg) {
  // From (0, 0) a leg to (10, 10) may bend either way at equal length; the
  // next leg, entered in the heading it arrived with, must then not turn.
  ClosedRouter router = block_with_points({point(-6, -6), point(20, 20), point(20, -6)});
  const WaypointPositions positions{{1, point(20, -6)}};
  const Ids one{1};
  const Items items = RouteRequest{one, positions, point(-6, -6), point(20, 20), true}.route(router);
  // First leg: straight along the clear row above the block's moats.
  EXPECT_EQ(points_of(items).front(), point(-6, -6));
  // The expected route is rebuilt by hand: the second leg is entered with the first's arrival, and
  // joining the two lists repeats the seam just as `route` does.
  const LegPath first = route_leg_preferring_straight(router, -6, -6, 20, -6, Direction::None);
  EXPECT_EQ(first.arrival, Direction::Right);
  const LegPath second = route_leg_preferring_straight(router, 20, -6, 20, 20, first.arrival);
  Points expected = first.points;
  expected.insert(expected.end(), second.points.begin(), second.points.end());
  EXPECT_EQ(points_of(items), expected);
}

TEST(RouterWaypoints, EachLegIsCostedBeforeTheNextUnlessToldNotTo) {
  ClosedRouter router = block_with_points({point(-6, 20), point(16, 20), point(-6, -6), point(16, -6)});
  // Snapshot of all edge weights, used to tell whether routing added any cost.
  const Fingerprint before = router.fingerprint();
  const WaypointPositions positions{{1, point(16, 20)}, {2, point(16, -6)}};
  const Ids ids{1, 2};
  const RouteRequest quiet{ids, positions, point(-6, 20), point(-6, -6), true};
  const Items once = quiet.route(router);
  // A quiet route leaves every weight as it was, so repeating it gives the same points.
  EXPECT_EQ(router.fingerprint(), before);
  EXPECT_EQ(quiet.route(router), once);

  const RouteRequest laying{ids, positions, point(-6, 20), point(-6, -6), false};
  const Items laid = laying.route(router);
  // Bumping changes only legs solved later; here each later leg still finds the same path.
  EXPECT_EQ(laid, once);
  // Every edge under the wire now carries 10.0 more, once.
  const Fingerprint after = router.fingerprint();
  std::int64_t added = 0;
  for (std::size_t i = 0; i < after.edges.size(); ++i) {
    // Each edge's weight rise, counted in WIRE_COST steps, is multiplied by the edge's length
    // along its axis, giving cells covered.
    added += (after.edges[i].weight.raw - before.edges[i].weight.raw) / WIRE_COST.raw *
             ((after.edges[i].x_b - after.edges[i].x_a) + (after.edges[i].y_b - after.edges[i].y_a));
  }
  // The three leg lengths: (-6, 20) to (16, 20) is 22, (16, 20) to (16, -6) is 26, (16, -6) to
  // (-6, -6) is 22.
  EXPECT_EQ(added, 22 + 26 + 22);


  // Leg by leg: solved, costed, then the next one solved.
  ClosedRouter fresh = block_with_points({point(-6, 20), point(16, 20), point(-6, -6), point(16, -6)});
  ClosedRouter by_hand = block_with_points({point(-6, 20), point(16, 20), point(-6, -6), point(16, -6)});
  const std::vector<std::pair<Point, Point>> legs{
      {point(-6, 20), point(16, 20)}, {point(16, 20), point(16, -6)}, {point(16, -6), point(-6, -6)}};
  Direction heading = Direction::None;
  // Solve, cost with WIRE_COST, then carry the arrival heading into the next leg; `route` must
  // leave identical weights.
  for (const auto& [from, to] : legs) {
    const LegPath leg = route_leg_preferring_straight(by_hand, from.x.value, from.y.value, to.x.value, to.y.value, heading);
    by_hand.bump_leg(leg.points, WIRE_COST);
    heading = leg.arrival;
  }
  laying.route(fresh);
  EXPECT_EQ(fresh.fingerprint(), by_hand.fingerprint());
}

TEST(RouterWaypoints, LaterWiresAvoidCostedOnes) {
  // Two equally good corners for a wire from (0, 0) to (10, 10).
  const auto wires = [](bool no_bump) {
    RouterNGBuilder b;
    b.points = {point(0, 0), point(10, 10)};
    ClosedRouter router = std::move(b).build_closed();
    const WaypointPositions none;
    const RouteRequest request{{}, none, point(0, 0), point(10, 10), no_bump};
    const Points first = points_of(request.route(router));
    return std::pair(first, points_of(request.route(router)));
  };
  const auto [first, second] = wires(false);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(second.size(), 3u);
  // With costing, the first wire's edges are dearer, so the second takes the other corner.
  EXPECT_NE(first[1], second[1]);
  const auto [again, same] = wires(true);
  EXPECT_EQ(again, first);
  // Without costing, both runs repeat the first wire exactly.
  EXPECT_EQ(same, first);
}

TEST(RouterWaypoints, FixedLegsAndHeadGiveWhatARouteGivesWithoutCosting) {
  const WaypointPositions positions{{4, point(-6, 20)}, {9, point(16, 20)}, {2, point(16, -6)}};
  // Zero to three waypoints, each run on its own scratch router.
  for (const Ids& ids : {Ids{}, Ids{4}, Ids{4, 9}, Ids{4, 9, 2}}) {
    ClosedRouter scratch = block_with_points({point(-6, 20), point(16, 20), point(16, -6), point(30, 30)});
    const Fingerprint before = scratch.fingerprint();
    const FixedLegs fixed = route_fixed_legs(scratch, positions, -6, -6, ids);
    EXPECT_EQ(fixed.last.has_value(), !ids.empty());
    // Heads include the start, a waypoint, and (30, 30) twice, so earlier frames must not change
    // later ones.
    for (const Point head : {point(30, 30), point(5, -6), point(-6, -6), point(16, 20), point(30, 30)}) {
      ClosedRouter fresh = block_with_points({point(-6, 20), point(16, 20), point(16, -6), point(30, 30)});
      // Reference route on a fresh router, with no costing.
      const Items expected = RouteRequest{ids, positions, point(-6, -6), head, true}.route(fresh);
      EXPECT_EQ(route_to_head(scratch, fixed, head.x.value, head.y.value), expected)
          << ids.size() << " waypoints, head (" << head.x.value << ", " << head.y.value << ")";
    }
    // All frames together must leave the scratch router's weights untouched.
    EXPECT_EQ(scratch.fingerprint(), before);
  }
}

TEST(RouterWaypointsDeathTest, AWaypointWithoutPositionIsABrokenPrecondition) {
  ClosedRouter router = block_with_points({});
  const WaypointPositions positions{{1, point(-6, -6)}};
  // Id 5 has no position, which breaks the precondition on RouteRequest.
  const Ids ids{1, 5};
  EXPECT_DEATH(RouteRequest({ids, positions, point(-6, 20), point(16, 20), true}).route(router),
               "waypoint 5 has a position");
}

TEST(RouterWaypoints, SameRoutesOnEveryRun) {
  // Two routers of the same scene, the same wires laid in the same order.
  const auto run = [] {
    ClosedRouter router = std::move(testing::grid_scene(3)).build_closed();
    const WaypointPositions none;
    std::vector<Items> routes;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        const Point out = point(16 * c + 10, 16 * r + 2);
        // The modulo wraps the last row and column to the first, so c = 2 gives an end at x = -2.
        const Point in = point(16 * ((c + 1) % 3) - 2, 16 * ((r + 1) % 3) + 5);
        // Each wire is costed, so later wires see earlier ones and the order of laying matters.
        routes.push_back(RouteRequest{{}, none, out, in, false}.route(router));
      }
    }
    return std::pair(routes, router.fingerprint());
  };
  const auto first = run();
  const auto second = run();
  // Both points and final weights must match between the two runs.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace quernel::router
