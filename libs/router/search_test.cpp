#include "router/search.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "router/bends_needed.h"
#include "router/builder.h"
#include "router/monotone_queue.h"
#include "router/testing/printing.h"
#include "router/testing/reference_search.h"
#include "router/testing/scenes.h"

namespace quernel::router {
namespace {

using Points = std::vector<Point>;

constexpr std::int64_t ONE = COST_ONE.raw;

ClosedRouter with_points(std::vector<Point> points, std::vector<Block> bare_blocks = {}) {
  RouterNGBuilder b;
  b.points = std::move(points);
  b.blocks = std::move(bare_blocks);
  return std::move(b).build_closed();
}

// A router from channels given directly.
ClosedRouter from_channels(ChannelMap h, ChannelMap v) {
  RouterNG r;
  r.hchannels = std::move(h);
  r.vchannels = std::move(v);
  r.dirty = true;
  r.update();
  return ClosedRouter(std::move(r));
}

TEST(RouterLeg, RunsAlongAChannelNodeByNode) {
  ClosedRouter router = with_points({point(0, 0), point(10, 0), point(20, 0)});
  const LegPath leg = router.route_leg(0, 0, 20, 0, Direction::None);
  EXPECT_EQ(leg.points, (Points{point(0, 0), point(10, 0), point(20, 0)}));
  EXPECT_EQ(leg.arrival, Direction::Right);

  const LegPath back = router.route_leg(10, 0, 0, 0, Direction::None);
  EXPECT_EQ(back.points, (Points{point(10, 0), point(0, 0)}));
  EXPECT_EQ(back.arrival, Direction::Left);

  // From a node to itself: that point, arriving as it was entered.
  for (const Direction d : {Direction::None, Direction::Up, Direction::Left}) {
    const LegPath stay = router.route_leg(10, 0, 10, 0, d);
    EXPECT_EQ(stay.points, (Points{point(10, 0)}));
    EXPECT_EQ(stay.arrival, d);
  }
}

TEST(RouterLeg, FallsBackToAnLPathOffTheLattice) {
  ClosedRouter router = with_points({point(0, 0), point(10, 0)});
  struct Case {
    int xa, ya, xb, yb;
    Direction given;
    Points points;
    Direction arrival;
  } cases[] = {
      {0, 5, 7, 9, Direction::None, {point(0, 5), point(7, 5), point(7, 9)}, Direction::Down},
      {0, 9, 7, 5, Direction::None, {point(0, 9), point(7, 9), point(7, 5)}, Direction::Up},
      {0, 5, 7, 5, Direction::Up, {point(0, 5), point(7, 5), point(7, 5)}, Direction::Right},
      {7, 5, 0, 5, Direction::Up, {point(7, 5), point(0, 5), point(0, 5)}, Direction::Left},
      {3, 3, 3, 3, Direction::Left, {point(3, 3), point(3, 3), point(3, 3)}, Direction::Left},
      // One end on the lattice is not enough.
      {0, 0, 5, 5, Direction::None, {point(0, 0), point(5, 0), point(5, 5)}, Direction::Down},
  };
  for (const Case& c : cases) {
    const LegPath leg = router.route_leg(c.xa, c.ya, c.xb, c.yb, c.given);
    EXPECT_EQ(leg.points, c.points);
    EXPECT_EQ(leg.arrival, c.arrival);
  }
}

TEST(RouterLeg, FallsBackWhenNoPathJoinsTheEnds) {
  // A point walled in by four bare blocks, and one outside.
  ClosedRouter router = with_points({point(0, 0), point(20, 20)}, {{-5, -5, -3, 5}, {3, -5, 5, 5}, {-5, -5, 5, -3}, {-5, 3, 5, 5}});
  ASSERT_TRUE(router.lattice().node_of(point(0, 0)).has_value());
  ASSERT_TRUE(router.lattice().node_of(point(20, 20)).has_value());
  const LegPath leg = router.route_leg(0, 0, 20, 20, Direction::None);
  EXPECT_EQ(leg.points, (Points{point(0, 0), point(20, 0), point(20, 20)}));
  EXPECT_EQ(leg.arrival, Direction::Down);
}

TEST(RouterLeg, StepsPriceLengthWeightBendsAndReversals) {
  // A cross at (0, 0): the row weighs 2.0 per cell, the column 3.0.
  const Cost row{2 * ONE};
  const Cost col{3 * ONE};
  const ClosedRouter router = from_channels({{0, {{row, -10, 10}}}}, {{0, {{col, -4, 6}}}});
  const LatticeGraph& g = router.lattice().graph;
  const std::uint32_t centre = *router.lattice().node_of(point(0, 0));
  const auto costs = [&](Direction entered) {
    std::vector<std::pair<Point, std::int64_t>> out;
    for (const Successor& s : successors(g, centre, entered)) out.emplace_back(g.points[s.state.node], s.cost.raw);
    return out;
  };
  const std::int64_t down = 6 * (3 + 1) * ONE;  // six cells of column at 1.0 + 3.0
  const std::int64_t up = 4 * (3 + 1) * ONE;
  const std::int64_t side = 10 * (2 + 1) * ONE;
  const std::int64_t turn = TURN_COST.raw;
  const std::int64_t reversal = REVERSAL_COST.raw;
  using Steps = std::vector<std::pair<Point, std::int64_t>>;
  // Offered down, right, up, left.
  EXPECT_EQ(costs(Direction::None), (Steps{{point(0, 6), down}, {point(10, 0), side}, {point(0, -4), up}, {point(-10, 0), side}}));
  // Doubling back horizontally also pays the column's weight (3.0), vertically the row's (2.0).
  EXPECT_EQ(costs(Direction::Right),
            (Steps{{point(0, 6), down + turn}, {point(10, 0), side}, {point(0, -4), up + turn},
                   {point(-10, 0), side + reversal + col.raw}}));
  EXPECT_EQ(costs(Direction::Down),
            (Steps{{point(0, 6), down}, {point(10, 0), side + turn}, {point(0, -4), up + reversal + row.raw},
                   {point(-10, 0), side + turn}}));
  // With no channel across, a reversal pays nothing extra.
  const ClosedRouter line = from_channels({{0, {{row, -10, 10}}}}, {});
  const std::uint32_t end = *line.lattice().node_of(point(10, 0));
  const Successors back = successors(line.lattice().graph, end, Direction::Right);
  ASSERT_EQ(back.count, 1u);
  EXPECT_EQ(back.items[0].cost.raw, 20 * 3 * ONE + reversal);
}

TEST(RouterLeg, PrefersAUTurnThroughBendsToDoublingBack) {
  // Rows 0 and 5, columns -10, 0 and 10 between them.
  ClosedRouter router = from_channels({{0, {{Cost{0}, -10, 10}}}, {5, {{Cost{0}, -10, 10}}}},
                                      {{-10, {{Cost{0}, 0, 5}}}, {0, {{Cost{0}, 0, 5}}}, {10, {{Cost{0}, 0, 5}}}});
  const LegPath leg = router.route_leg(0, 0, -10, 0, Direction::Right);
  EXPECT_EQ(leg.points, (Points{point(0, 0), point(0, 5), point(-10, 5), point(-10, 0)}));
  EXPECT_EQ(leg.arrival, Direction::Up);
  EXPECT_EQ(testing::path_cost(router, leg.points, Direction::Right), Cost{3 * TURN_COST.raw + 20 * ONE});

  // With nowhere to turn, it doubles back: 2500.0 on top of the edge.
  ClosedRouter line = from_channels({{0, {{Cost{0}, -10, 10}}}}, {{0, {{Cost{0}, -3, 3}}}});
  const LegPath back = line.route_leg(0, 0, -10, 0, Direction::Right);
  EXPECT_EQ(back.points, (Points{point(0, 0), point(-10, 0)}));
  EXPECT_EQ(back.arrival, Direction::Left);
  EXPECT_EQ(testing::path_cost(line, back.points, Direction::Right), Cost{REVERSAL_COST.raw + 10 * ONE});
}

TEST(RouterLeg, AmongEqualLengthsFewerBendsWin) {
  // A 3 x 3 lattice of free channels, five cells apart.
  ClosedRouter router = with_points({point(0, 0), point(5, 5), point(10, 10)});
  for (const auto& [from, to] : {std::pair(point(0, 0), point(10, 10)), std::pair(point(10, 0), point(0, 10)),
                                 std::pair(point(5, 10), point(10, 0))}) {
    const LegPath leg = router.route_leg(from.x.value, from.y.value, to.x.value, to.y.value, Direction::None);
    EXPECT_EQ(leg.points.front(), from);
    EXPECT_EQ(leg.points.back(), to);
    EXPECT_EQ(testing::bends(leg.points), 1);
    const std::int64_t cells = std::abs(from.x.value - to.x.value) + std::abs(from.y.value - to.y.value);
    EXPECT_EQ(testing::path_cost(router, leg.points, Direction::None), Cost{cells * ONE + TURN_COST.raw});
  }
  // Entered heading down, the leg keeps going down first: no extra bend.
  const LegPath down = router.route_leg(0, 0, 10, 10, Direction::Down);
  EXPECT_EQ(testing::bends(down.points), 1);
  EXPECT_EQ(down.points[1], point(0, 5));
  EXPECT_EQ(down.arrival, Direction::Right);
}

// The bound only narrows the search: with or without it, and against the
// reference, the same path, arrival and cost, ties included. The sample
// grid and a plain square lattice are full of equal-cost paths.
TEST(RouterLegSearch, BoundNeverChangesThePath) {
  std::vector<Point> square;
  for (int x = 0; x <= 40; x += 5) {
    for (int y = 0; y <= 40; y += 5) square.push_back(point(x, y));
  }
  struct Scene {
    std::string name;
    RouterNGBuilder builder;
    int wires;  // edges given a wire's cost before the queries
  };
  std::vector<Scene> scenes;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) scenes.push_back({fmt::format("random {}", seed), testing::random_scene(seed, 10, 30), 20});
  scenes.push_back({"grid", testing::grid_scene(3), 4});
  RouterNGBuilder square_builder;
  square_builder.points = square;
  scenes.push_back({"square", square_builder, 0});
  std::uint32_t seed = 0;
  for (Scene& scene : scenes) {
    ClosedRouter router = std::move(scene.builder).build_closed();
    std::mt19937 rng(++seed);
    // Mostly nodes where wires run, now and then a far channel end.
    std::vector<std::uint32_t> inner;
    for (std::uint32_t i = 0; i < router.lattice().graph.node_count(); ++i) {
      const Point p = router.lattice().graph.points[i];
      if (std::abs(p.x.value) < 1000 && std::abs(p.y.value) < 1000) inner.push_back(i);
    }
    const auto any_node = [&] {
      const std::size_t n = router.lattice().graph.node_count();
      if (std::uniform_int_distribution<int>(0, 7)(rng) == 0) return static_cast<std::uint32_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
      return inner[std::uniform_int_distribution<std::size_t>(0, inner.size() - 1)(rng)];
    };
    // Lay some wire costs first, as routing does.
    for (int i = 0; i < scene.wires; ++i) {
      const LatticeGraph& g = router.lattice().graph;
      const std::uint32_t at = any_node();
      const std::uint32_t next = g.neighbour(at, Direction::Right);
      if (next == NO_NODE) continue;
      const Point p = g.points[at];
      const Point q = g.points[next];
      router.add_wire_cost(p.x.value, p.y.value, q.x.value, q.y.value, WIRE_COST);
    }
    const LatticeGraph& g = router.lattice().graph;
    const TravelBound bound(g);
    const TravelBound distance_only;
    LegSearch plain;
    LegSearch steered;
    LegSearch steered_by_distance;
    for (int q = 0; q < 40; ++q) {
      const std::uint32_t from = any_node();
      const std::uint32_t to = q % 10 == 0 ? from : any_node();
      // Entered without a direction, a leg has the most equal-cost ways.
      const auto dir = q % 2 == 0 ? Direction::None : static_cast<Direction>(std::uniform_int_distribution<int>(0, 3)(rng));
      const std::optional<FoundPath> a = plain.run(g, from, dir, to, nullptr);
      const std::optional<FoundPath> c = steered.run(g, from, dir, to, &bound);
      const std::optional<FoundPath> d = steered_by_distance.run(g, from, dir, to, &distance_only);
      const std::optional<testing::ReferencePath> r = testing::reference_search(g, from, dir, to);
      ASSERT_EQ(a.has_value(), r.has_value());
      ASSERT_EQ(c.has_value(), r.has_value());
      ASSERT_EQ(d.has_value(), r.has_value());
      if (!r) continue;
      for (const FoundPath* found : {&*a, &*c, &*d}) {
        EXPECT_EQ(found->nodes, r->nodes) << scene.name << " query " << q;
        EXPECT_EQ(found->arrival, r->arrival);
        EXPECT_EQ(found->cost, r->cost);
      }
      EXPECT_LE(bound.estimate(g, from, dir, bound.target(g, to)), r->cost);
      EXPECT_LE(distance_only.estimate(g, from, dir, distance_only.target(g, to)), r->cost);
    }
  }
}

// Scratch left by earlier searches, on lattices larger or smaller, never
// changes a result: a search kept across lattices, one made per lattice
// (which takes over what the searches of the last one left), one that
// leaves its scratch to the others after every query (as a router kept
// idle does), a copy of the first taken halfway through a lattice's
// queries and one over fresh scratch find the same paths with the same
// work.
TEST(RouterLegSearch, KeptScratchNeverChangesAResult) {
  // Lattices larger and smaller in turn, each met twice in a row with the
  // same queries, so that stale marks lie right where the searches go.
  const auto lattice = [](int which) {
    switch (which) {
      case 0: return testing::grid_scene(3);
      case 1: return testing::random_scene(1, 4, 10);
      case 2: return testing::random_scene(2, 12, 40);
      default: return testing::grid_scene(1);
    }
  };
  LegSearch across;
  LegSearch leaving;
  for (const int which : {0, 0, 1, 2, 2, 3, 1, 1}) {
    ClosedRouter router = lattice(which).build_closed();
    const LatticeGraph& g = router.lattice().graph;
    const TravelBound bound(g);
    std::mt19937 rng(static_cast<std::uint32_t>(which));
    const auto any_node = [&] {
      return static_cast<std::uint32_t>(std::uniform_int_distribution<std::size_t>(0, g.node_count() - 1)(rng));
    };
    LegSearch taken_over;
    std::optional<LegSearch> fresh;
    std::optional<LegSearch> copied;
    for (int q = 0; q < 30; ++q) {
      if (q == 15) copied.emplace(across);
      const std::uint32_t from = any_node();
      const std::uint32_t to = any_node();
      const auto dir = static_cast<Direction>(std::uniform_int_distribution<int>(0, 4)(rng));
      const TravelBound* steer = q % 3 == 0 ? nullptr : &bound;
      const std::optional<FoundPath> a = across.run(g, from, dir, to, steer);
      const std::optional<FoundPath> t = taken_over.run(g, from, dir, to, steer);
      const std::optional<FoundPath> l = leaving.run(g, from, dir, to, steer);
      const std::size_t leaving_reached = leaving.states_reached();
      leaving.leave_scratch();
      if (!fresh) {
        // Taken over above; what the last lattice's searches left beside it goes.
        LegSearch::drop_kept_scratch();
        fresh.emplace();
      }
      const std::optional<FoundPath> f = fresh->run(g, from, dir, to, steer);
      const std::optional<FoundPath> c = copied ? copied->run(g, from, dir, to, steer) : t;
      const std::string where = fmt::format("lattice {} query {}", which, q);
      ASSERT_EQ(a.has_value(), f.has_value()) << where;
      ASSERT_EQ(t.has_value(), f.has_value()) << where;
      ASSERT_EQ(c.has_value(), f.has_value()) << where;
      ASSERT_EQ(l.has_value(), f.has_value()) << where;
      EXPECT_EQ(leaving_reached, fresh->states_reached()) << where;
      EXPECT_EQ(across.states_reached(), fresh->states_reached()) << where;
      EXPECT_EQ(taken_over.states_reached(), fresh->states_reached()) << where;
      if (copied) {
        EXPECT_EQ(copied->states_reached(), fresh->states_reached()) << where;
      }
      if (!f) continue;
      for (const FoundPath* found : {&*a, &*t, &*c, &*l}) {
        EXPECT_EQ(found->nodes, f->nodes) << where;
        EXPECT_EQ(found->arrival, f->arrival) << where;
        EXPECT_EQ(found->cost, f->cost) << where;
      }
    }
  }
}

// The bound falls by no more than a step costs, and is 0 at the goal:
// distance alone, with landmarks, and with the costs to the goal measured
// (over the whole lattice, or out to a leg's start only).
TEST(RouterLegSearch, BoundIsConsistent) {
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    ClosedRouter router = std::move(testing::random_scene(seed, 8, 30)).build_closed();
    const LatticeGraph& g = router.lattice().graph;
    const TravelBound measured(g);
    const TravelBound distance_only;
    TravelBound to_goal;
    std::mt19937 rng(seed);
    for (int q = 0; q < 9; ++q) {
      const auto goal = static_cast<std::uint32_t>(std::uniform_int_distribution<std::size_t>(0, g.node_count() - 1)(rng));
      if (q == 5) {
        to_goal.measure_goal(g, goal, static_cast<std::uint32_t>(std::uniform_int_distribution<std::size_t>(0, g.node_count() - 1)(rng)));
      } else if (q % 3 == 2) {
        to_goal.measure_goal(g, goal);
      }
      const TravelBound& bound = q % 3 == 0 ? measured : q % 3 == 1 ? distance_only : to_goal;
      const TravelBound::Target target = bound.target(g, goal);
      for (std::uint32_t n = 0; n < g.node_count(); ++n) {
        for (int d = 0; d <= 4; ++d) {
          const auto dir = static_cast<Direction>(d);
          const Cost here = bound.estimate(g, n, dir, target);
          if (n == goal) {
            EXPECT_EQ(here, Cost{0});
          }
          for (const Successor& s : successors(g, n, dir)) {
            EXPECT_LE(here.raw, saturating_add(s.cost, bound.estimate(g, s.state.node, s.state.dir, target)).raw);
          }
        }
      }
    }
  }
}

TEST(RouterLegSearch, MinTurnsCountsTheBendsLeft) {
  const DirectionSet right = direction_bit(Direction::Right);
  struct Case {
    Direction dir;
    int dx, dy;
    DirectionSet arrivals;
    int turns;
  } cases[] = {
      {Direction::None, 0, 0, ALL_DIRECTIONS, 0},  {Direction::None, 5, 0, ALL_DIRECTIONS, 0},
      {Direction::None, 5, 3, ALL_DIRECTIONS, 1},  {Direction::Right, 5, 0, ALL_DIRECTIONS, 0},
      {Direction::Right, -5, 0, ALL_DIRECTIONS, 2}, {Direction::Right, 5, 3, ALL_DIRECTIONS, 1},
      {Direction::Right, 0, 3, ALL_DIRECTIONS, 1},  {Direction::Right, -5, 3, ALL_DIRECTIONS, 2},
      {Direction::Up, 0, -4, ALL_DIRECTIONS, 0},    {Direction::Up, 0, 4, ALL_DIRECTIONS, 2},
      {Direction::Down, 3, 4, ALL_DIRECTIONS, 1},   {Direction::Left, 3, -1, ALL_DIRECTIONS, 2},
      // An end entered only from its left: moving right into it.
      {Direction::Right, -10, 16, right, 4},  // down, left past it, down, right
      {Direction::None, -10, 16, right, 2},   // left past it, down, right
      {Direction::Down, 0, 5, right, 3},      // left, down, right
      {Direction::Right, 5, 0, right, 0},
      {Direction::Right, 5, 0, direction_bit(Direction::Left), 2},  // past it and back
      {Direction::Right, 5, 0, direction_bit(Direction::Up), 3},
      {Direction::Left, 0, 0, right, 0},  // already there
      // No way in counts as any.
      {Direction::Right, -5, 3, 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(min_turns(c.dir, c.dx, c.dy, c.arrivals), c.turns)
        << direction_name(c.dir) << " " << c.dx << " " << c.dy << " " << int{c.arrivals};
  }
}

TEST(RouterMonotoneQueue, PopsByKeyThenPushOrder) {
  std::mt19937 rng(5);
  MonotoneQueue queue;
  for (int round = 0; round < 3; ++round) {
    queue.clear();
    std::vector<std::tuple<std::int64_t, std::uint64_t, std::uint32_t>> pending;  // key, order, item
    std::uint64_t order = 0;
    std::int64_t last = 0;
    for (int step = 0; step < 2000; ++step) {
      if (pending.empty() || std::uniform_int_distribution<int>(0, 2)(rng) != 0) {
        // Keys at or above the last popped, often repeated.
        const std::int64_t key = last + std::uniform_int_distribution<std::int64_t>(0, 3)(rng) *
                                            (std::int64_t{1} << std::uniform_int_distribution<int>(0, 40)(rng));
        const auto item = static_cast<std::uint32_t>(step);
        queue.push(key, item);
        pending.emplace_back(key, order++, item);
      } else {
        const auto lowest = std::min_element(pending.begin(), pending.end());
        const auto [key, item] = queue.pop();
        EXPECT_EQ(key, std::get<0>(*lowest));
        EXPECT_EQ(item, std::get<2>(*lowest));
        last = key;
        pending.erase(lowest);
      }
    }
  }
}

}  // namespace
}  // namespace quernel::router
