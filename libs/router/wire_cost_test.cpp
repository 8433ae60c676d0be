/*
 * Tests how a ClosedRouter's lattice edge weights react to wire costs. add_wire_cost raises every
 * edge along a straight segment that joins two lattice nodes, and bump_leg applies it to each leg
 * of a point list. The tests also check that weights saturate at the int64 maximum, that
 * is_wire_blocked and wire_hugs_block judge straight segments against a block, and that
 * fingerprints come out the same for the same input. Weights are read back through the
 * fingerprint's edge list, and each test builds its own router by moving a RouterNGBuilder into
 * build_closed.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/closed_router.h"
#include "router/testing/printing.h"
#include "router/testing/scenes.h"

namespace quernel::router {
namespace {

using Points = std::vector<Point>;

// Raw value of one cost unit, used to scale the expected path costs.
constexpr std::int64_t ONE = COST_ONE.raw;

// Points (0, 0), (10, 0) and (20, 0): row 0 has free pieces between them.
ClosedRouter three_points() {
  RouterNGBuilder b;
  b.points = {point(0, 0), point(10, 0), point(20, 0)};
  return std::move(b).build_closed();
}

// Scans the fingerprint edges for one stored with a as its first end and b as its second, so
// swapped arguments do not match. If none matches, it records a non-fatal failure and returns
// Cost{-1}, so the test keeps running.
Cost weight_between(const ClosedRouter& router, Point a, Point b) {
  for (const FingerprintEdge& e : router.fingerprint().edges) {
    if (point(e.x_a, e.y_a) == a && point(e.x_b, e.y_b) == b) return e.weight;
  }
  ADD_FAILURE() << "no edge";
  return Cost{-1};
}

TEST(RouterWireCost, RaisesEveryEdgeAlongTheSegment) {
  ClosedRouter router = three_points();
  // Both pieces between (0, 0) and (20, 0) are raised, but the edge beyond (20, 0) is not, since
  // the segment ends at that node.
  router.add_wire_cost(0, 0, 20, 0, WIRE_COST);
  EXPECT_EQ(weight_between(router, point(0, 0), point(10, 0)), WIRE_COST);
  EXPECT_EQ(weight_between(router, point(10, 0), point(20, 0)), WIRE_COST);
  EXPECT_EQ(weight_between(router, point(20, 0), point(CHANNEL_HIGH, 0)), Cost{0});
  // A leg along it now costs 11.0 per cell.
  EXPECT_EQ(testing::path_cost(router, {point(0, 0), point(10, 0)}, Direction::Right), Cost{110 * ONE});

  // Walked from the other end, a second call adds once more.
  router.add_wire_cost(10, 0, 0, 0, WIRE_COST);
  // The reversed segment finds the same stored edge, so its weight doubles, while (10, 0)-(20, 0)
  // lies outside this second segment.
  EXPECT_EQ(weight_between(router, point(0, 0), point(10, 0)), Cost{2 * WIRE_COST.raw});
  EXPECT_EQ(weight_between(router, point(10, 0), point(20, 0)), WIRE_COST);
}

TEST(RouterWireCost, LeavesTheLatticeAloneWhenNothingApplies) {
  ClosedRouter router = three_points();
  const Fingerprint before = router.fingerprint();
  router.add_wire_cost(10, 0, 10, 0, WIRE_COST);  // no length
  router.add_wire_cost(5, 0, 20, 0, WIRE_COST);   // start off the lattice
  router.add_wire_cost(0, 0, 15, 0, WIRE_COST);   // end off the lattice
  router.bump_leg(Points{point(0, 0)}, WIRE_COST);
  router.bump_leg(Points{}, WIRE_COST);
  // An equal fingerprint means no call changed any weight.
  EXPECT_EQ(router.fingerprint(), before);
}

TEST(RouterWireCost, WalkStopsWhereTheLineEnds) {
  // A bare block cuts row 0 between (3, 0) and (7, 0).
  RouterNGBuilder b;
  b.blocks = {{4, -1, 6, 1}};
  b.points = {point(0, 0), point(10, 0)};
  ClosedRouter router = std::move(b).build_closed();
  router.add_wire_cost(0, 0, 10, 0, WIRE_COST);
  EXPECT_EQ(weight_between(router, point(0, 0), point(3, 0)), WIRE_COST);
  // The walk from (0, 0) stops at the block's gap rather than jumping it, so the piece past the
  // block keeps weight 0.
  EXPECT_EQ(weight_between(router, point(7, 0), point(10, 0)), Cost{0});
}

TEST(RouterWireCost, DiagonalSegmentAddsNothing) {
  // Both ends are lattice nodes, so only the slant keeps the cost off.
  RouterNGBuilder b;
  b.points = {point(0, 0), point(10, 10)};
  ClosedRouter router = std::move(b).build_closed();
  const Fingerprint before = router.fingerprint();
  router.add_wire_cost(0, 0, 10, 10, WIRE_COST);
  router.add_wire_cost(10, 10, 0, 0, WIRE_COST);
  EXPECT_EQ(router.fingerprint(), before);
}

TEST(RouterWireCost, SaturatesInsteadOfWrapping) {
  ClosedRouter router = three_points();
  // huge is 2^62, so two of them already reach 2^63, one past the int64 maximum. The second call
  // would wrap without saturation, and the third checks that the weight stays at the maximum.
  const Cost huge{std::numeric_limits<std::int64_t>::max() / 2 + 1};
  router.add_wire_cost(0, 0, 10, 0, huge);
  router.add_wire_cost(0, 0, 10, 0, huge);
  router.add_wire_cost(0, 0, 10, 0, huge);
  EXPECT_EQ(weight_between(router, point(0, 0), point(10, 0)), Cost{std::numeric_limits<std::int64_t>::max()});
  // The step across it saturates too, and the search still goes round.
  EXPECT_EQ(testing::path_cost(router, {point(0, 0), point(10, 0)}, Direction::Right),
            Cost{std::numeric_limits<std::int64_t>::max()});
  // Even with a saturated edge on the way, the search still returns a leg joining the requested
  // ends.
  const LegPath leg = router.route_leg(0, 0, 20, 0, Direction::None);
  EXPECT_EQ(leg.points.front(), point(0, 0));
  EXPECT_EQ(leg.points.back(), point(20, 0));
}

TEST(RouterWireCost, BumpLegCostsEveryLeg) {
  ClosedRouter router = three_points();
  // The three points form two legs, one right along row 0 and one up column 10, and only their
  // edges are raised.
  router.bump_leg(Points{point(0, 0), point(10, 0), point(10, CHANNEL_HIGH)}, WIRE_COST);
  EXPECT_EQ(weight_between(router, point(0, 0), point(10, 0)), WIRE_COST);
  EXPECT_EQ(weight_between(router, point(10, 0), point(10, CHANNEL_HIGH)), WIRE_COST);
  EXPECT_EQ(weight_between(router, point(10, 0), point(20, 0)), Cost{0});
}

TEST(RouterWireCost, ClearMoatSideCostsJustUnderOnePointFourPerCell) {
  RouterNGBuilder b;
  b.add_block(0, 0, 10, 10);
  b.points = {point(-2, 20), point(-2, 30)};
  ClosedRouter router = std::move(b).build_closed();
  // This edge runs along the clear side of the block and starts with a nonzero weight, which
  // path_cost adds on top of ONE for each of the 10 cells.
  EXPECT_EQ(weight_between(router, point(-2, 20), point(-2, 30)), Cost{6710886});
  EXPECT_EQ(testing::path_cost(router, {point(-2, 20), point(-2, 30)}, Direction::Down),
            Cost{10 * (ONE + 6710886)});
}

TEST(RouterStraightLegs, BlockedAcrossAndHuggingAlong) {
  RouterNGBuilder b;
  b.add_block(0, 0, 10, 10);
  const ClosedRouter router = std::move(b).build_closed();
  // Each case holds a segment's two ends and the results expected from is_wire_blocked and
  // wire_hugs_block. The cases show that a segment only touching the block's edge is not blocked,
  // and that hugging reaches one cell off the block but not two.
  struct Case {
    int xa, ya, xb, yb;
    bool blocked, hugs;
  } cases[] = {
      {-5, 0, 15, 0, true, true},      // along the top edge row
      {-5, 10, 15, 10, true, true},    // along the bottom edge row
      {-5, -1, 15, -1, false, true},   // just above it
      {-5, -2, 15, -2, false, false},
      {-5, 5, 0, 5, false, false},     // ends on the left edge column
      {-5, 5, 1, 5, true, false},
      {5, 5, 5, 5, true, false},       // a point inside
      {11, 2, 11, 8, false, true},
      {12, 2, 12, 8, false, false},
      {10, -5, 10, 15, true, true},    // down the right edge column
      {3, -5, 3, 0, false, false},     // ends on the top edge row
      {3, 20, 3, -20, true, false},
      {-3, 2, 3, 8, false, false},     // diagonal: taken as vertical at xa
      {2, 2, 3, 8, true, false},
  };
  // Both queries are checked for each case, and the streamed ends name the case that failed.
  for (const Case& c : cases) {
    EXPECT_EQ(router.is_wire_blocked(c.xa, c.ya, c.xb, c.yb), c.blocked)
        << "(" << c.xa << ", " << c.ya << ")-(" << c.xb << ", " << c.yb << ")";
    EXPECT_EQ(router.wire_hugs_block(c.xa, c.ya, c.xb, c.yb), c.hugs)
        << "(" << c.xa << ", " << c.ya << ")-(" << c.xb << ", " << c.yb << ")";
  }
}

TEST(RouterFingerprint, SameInputsSameFingerprintAndWireCostsShowOnlyWhereLaid) {
  ClosedRouter a = std::move(testing::grid_scene(3)).build_closed();
  ClosedRouter b = std::move(testing::grid_scene(3)).build_closed();
  const Fingerprint fa = a.fingerprint();
  ASSERT_EQ(fa, b.fingerprint());
  // Both lists are sorted, so the loop below can pair old and new edges by index.
  EXPECT_TRUE(std::is_sorted(fa.points.begin(), fa.points.end()));
  EXPECT_TRUE(std::is_sorted(fa.edges.begin(), fa.edges.end()));

  // A vertical segment on column -2, expected to change exactly one edge.
  b.add_wire_cost(-2, 2, -2, 5, WIRE_COST);
  const Fingerprint fb = b.fingerprint();
  EXPECT_EQ(fb.points, fa.points);
  ASSERT_EQ(fb.edges.size(), fa.edges.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < fa.edges.size(); ++i) {
    FingerprintEdge was = fa.edges[i];
    const FingerprintEdge now = fb.edges[i];
    if (was.weight == now.weight) continue;
    ++changed;
    EXPECT_EQ(now.x_a, -2);
    EXPECT_EQ(now.weight.raw - was.weight.raw, WIRE_COST.raw);
    // After copying the new weight over, equality shows that nothing but the weight changed.
    was.weight = now.weight;
    EXPECT_EQ(was, now);
  }
  EXPECT_EQ(changed, 1u);
}

}  // namespace
}  // namespace quernel::router
