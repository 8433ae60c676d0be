// Wire costs laid only when a search reaches their lines: a router weighed
// with `defer_leg` must answer every leg exactly as one weighed with
// `bump_leg` at once, whatever comes in between (searches, more legs,
// falling costs, copies, a rebuild in place), and lay every cost when all
// weights are read.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/closed_router.h"
#include "router/deferred_legs.h"
#include "router/testing/scenes.h"

namespace quernel::router {
namespace {

// Legs as drawn wires leave them: runs along lattice lines from node to
// node, now and then through a point that is no node, a slanted step or a
// step without length.
struct LegMaker {
  const LatticeGraph& g;
  std::mt19937& rng;

  std::size_t uniform(std::size_t lo, std::size_t hi) { return std::uniform_int_distribution<std::size_t>(lo, hi)(rng); }

  std::vector<Point> leg() {
    std::uint32_t at = static_cast<std::uint32_t>(uniform(0, g.node_count() - 1));
    std::vector<Point> points{g.points[at]};
    for (std::size_t run = uniform(1, 4); run > 0; --run) {
      const auto d = static_cast<Direction>(uniform(0, 3));
      for (std::size_t steps = uniform(1, 5); steps > 0 && g.neighbour(at, d) != NO_NODE; --steps) at = g.neighbour(at, d);
      points.push_back(g.points[at]);
      switch (uniform(0, 19)) {
        case 0: points.push_back(point(points.back().x.value + 1, points.back().y.value)); break;  // off the nodes
        case 1: points.push_back(point(points.back().x.value + 2, points.back().y.value + 3)); break;  // slanted
        case 2: points.push_back(points.back()); break;  // no length
        default: break;
      }
    }
    return points;
  }
  Cost cost() {
    switch (uniform(0, 29)) {
      case 0: return Cost{std::int64_t{1} << 61};  // sums that stop at the top
      case 1: return Cost{0};
      case 2: return Cost{-COST_ONE.raw};  // a fall: laid at once, after what waits
      default: return WIRE_COST;
    }
  }
};

using Board = testing::NamedScene;

std::vector<Board> boards() {
  std::vector<Board> out;
  for (std::uint32_t seed = 21; seed <= 24; ++seed) {
    const int blocks = 5 + static_cast<int>(seed % 3) * 4;
    out.push_back({fmt::format("random {}", seed), testing::random_scene(seed, blocks, 30)});
  }
  out.push_back({"grid 4", testing::grid_scene(4)});
  return out;
}

TEST(RouterDeferredLegs, SearchesAnswerAsAfterLayingEveryLegAtOnce) {
  for (Board& board : boards()) {
    RouterNGBuilder twin = board.builder;
    ClosedRouter eager = RouterNGBuilder(board.builder).build_closed();
    ClosedRouter lazy = std::move(board.builder).build_closed();
    const LatticeGraph& g = eager.lattice().graph;
    ASSERT_GT(g.node_count(), 1u) << board.name;
    std::mt19937 rng(static_cast<std::uint32_t>(g.node_count()));
    LegMaker make{g, rng};
    const auto weigh = [&](int legs) {
      for (int i = 0; i < legs; ++i) {
        const std::vector<Point> leg = make.leg();
        const Cost cost = make.cost();
        eager.bump_leg(leg, cost);
        lazy.defer_leg(leg, cost);
      }
    };
    const auto same_leg = [&](ClosedRouter& other, const std::string& where) {
      const Point a = g.points[make.uniform(0, g.node_count() - 1)];
      const Point b = g.points[make.uniform(0, g.node_count() - 1)];
      const auto dir = static_cast<Direction>(make.uniform(0, 4));
      const LegPath want = eager.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      const LegPath got = other.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      ASSERT_EQ(got.points, want.points) << where;
      ASSERT_EQ(got.arrival, want.arrival) << where;
      // The wire found weighs on both at once, as a laid wire does.
      eager.bump_leg(want.points, WIRE_COST);
      other.bump_leg(got.points, WIRE_COST);
    };

    weigh(60);
    for (int round = 0; round < 6; ++round) {
      for (int wire = 0; wire < 12; ++wire) same_leg(lazy, fmt::format("{} round {} wire {}", board.name, round, wire));
      // More legs after searches have laid some lines.
      weigh(20);
      if (round == 2) {
        // A copy takes what waits with it.
        ClosedRouter copy = lazy;
        same_leg(copy, fmt::format("{} copy", board.name));
        lazy = copy;
      }
    }
    // Reading every weight lays every leg.
    EXPECT_EQ(lazy.fingerprint(), eager.fingerprint()) << board.name;

    // A rebuild in place forgets what waits, as it drops laid weights.
    RouterNGBuilder(twin).rebuild_closed(eager);
    std::move(twin).rebuild_closed(lazy);
    EXPECT_EQ(lazy.fingerprint(), eager.fingerprint()) << board.name << " rebuilt";
    for (int wire = 0; wire < 5; ++wire) same_leg(lazy, fmt::format("{} rebuilt wire {}", board.name, wire));
  }
}

// Which legs a line lays, on sheets near the origin and far off (counted by
// line), and on one spread over a billion rows (sorted).
// A leg is laid when the point asked lies within one of its runs along the
// point's row or column: of all its costs, only those can weigh on the
// point's edges.
TEST(RouterDeferredLegs, LaysTheLegsWhoseRunsHoldThePointOnceInTheOrderAdded) {
  for (const std::int32_t far : {0, 1'000'000'000, -1}) {
    const bool spread = far == -1;
    const auto at = [&](std::int32_t x, std::int32_t y) { return point(x + far, y - far); };
    DeferredLegs legs;
    const std::vector<std::vector<Point>> added = {
        {at(0, 0), at(5, 0), at(5, 4)},     // 0: row 0, column 5
        {at(1, 1), at(3, 3)},               // 1: slanted: no line
        {at(2, 0), at(2, 0), at(2, 7)},     // 2: column 2 (a step without length first)
        {at(5, 9), at(0, 9), at(0, 2)},     // 3: row 9, column 0
        {at(9, 4)},                         // no segment: not filed
        {at(6, 0), at(8, 0), at(8, 0)},     // 4: row 0
    };
    for (const auto& leg : added) legs.add(leg, WIRE_COST);
    // A leg a billion rows down: never on the lines asked for below.
    const std::vector<Point> distant{point(0, 1'000'000'000), point(4, 1'000'000'000)};
    if (spread) legs.add(distant, WIRE_COST);
    EXPECT_TRUE(legs.waiting());
    std::vector<Point> laid;
    const auto lay = [&](std::span<const Point> points, Cost) { laid.push_back(points.front()); };
    const auto firsts = [&](std::initializer_list<std::size_t> which) {
      std::vector<Point> out;
      for (const std::size_t i : which) out.push_back(added[i].front());
      return out;
    };
    legs.lay_lines(2 + far, 0 - far, lay);  // row 0 (not the run from 6 to 8), then column 2
    EXPECT_EQ(laid, firsts({0, 2})) << far;
    laid.clear();
    legs.lay_lines(5 + far, 9 - far, lay);  // row 9; column 5's leg is laid
    EXPECT_EQ(laid, firsts({3})) << far;
    laid.clear();
    legs.lay_lines(8 + far, 0 - far, lay);  // the end of row 0's run from 6 to 8
    EXPECT_EQ(laid, firsts({5})) << far;
    laid.clear();
    legs.lay_lines(40 + far, -40 - far, lay);  // lines no leg runs along
    EXPECT_TRUE(laid.empty()) << far;
    legs.add(std::vector<Point>{at(3, 9), at(4, 9)}, WIRE_COST);  // filed anew after an index
    legs.lay_all(lay);
    std::vector<Point> rest{added[1].front(), at(3, 9)};
    if (spread) rest.insert(rest.begin() + 1, distant.front());
    EXPECT_EQ(laid, rest) << far;
    EXPECT_FALSE(legs.waiting());
  }
}

// Legs added in batches between the lines asked for, far more than are
// filed apart before all are filed again, on a sheet counted by line and on
// one spread over a billion rows: each ask lays exactly the waiting legs
// with a segment along the row holding the point, then those along the
// column, each in the order added, as a reading of every leg finds them.
TEST(RouterDeferredLegs, LegsAddedBetweenAsksAreLaidAsIfAllWereFiledAnew) {
  for (const bool spread : {false, true}) {
    std::mt19937 rng(spread ? 7u : 5u);
    const auto uniform = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng); };
    const auto coordinate = [&] { return uniform(0, 24) * (spread ? 40'000'000 : 1); };
    DeferredLegs legs;
    std::vector<std::vector<Point>> added;
    std::vector<bool> laid;
    const auto add = [&] {
      std::vector<Point> leg{point(coordinate(), coordinate())};
      for (int k = uniform(1, 4); k > 0; --k) {
        const Point at = leg.back();
        switch (uniform(0, 5)) {
          case 0: leg.push_back(point(coordinate(), coordinate())); break;  // slanted, mostly
          case 1: leg.push_back(at); break;                                 // no length
          case 2: case 3: leg.push_back(point(coordinate(), at.y.value)); break;
          default: leg.push_back(point(at.x.value, coordinate())); break;
        }
      }
      // Each leg's cost tells it apart.
      legs.add(leg, Cost{static_cast<std::int64_t>(added.size()) + 1});
      added.push_back(leg);
      laid.push_back(false);
    };
    // What an ask lays, read off every leg added.
    const auto expected = [&](std::int32_t x, std::int32_t y) {
      std::vector<std::size_t> out;
      for (const bool row : {true, false}) {
        for (std::size_t i = 0; i < added.size(); ++i) {
          if (laid[i]) continue;
          for (std::size_t k = 1; k < added[i].size(); ++k) {
            const Point a = added[i][k - 1];
            const Point b = added[i][k];
            const bool holds = row ? a.y == b.y && a.x != b.x && a.y.value == y &&
                                         std::min(a.x.value, b.x.value) <= x && x <= std::max(a.x.value, b.x.value)
                                   : a.x == b.x && a.y != b.y && a.x.value == x &&
                                         std::min(a.y.value, b.y.value) <= y && y <= std::max(a.y.value, b.y.value);
            if (holds) {
              out.push_back(i);
              laid[i] = true;
              break;
            }
          }
        }
      }
      return out;
    };
    std::vector<std::size_t> got;
    const auto lay = [&](std::span<const Point> points, Cost cost) {
      const auto i = static_cast<std::size_t>(cost.raw - 1);
      ASSERT_LT(i, added.size());
      EXPECT_TRUE(std::equal(points.begin(), points.end(), added[i].begin(), added[i].end()));
      got.push_back(i);
    };
    for (int round = 0; round < 40; ++round) {
      for (int k = uniform(0, 120); k > 0; --k) add();
      for (int ask = 0; ask < 12; ++ask) {
        const std::int32_t x = coordinate();
        const std::int32_t y = coordinate();
        got.clear();
        legs.lay_lines(x, y, lay);
        ASSERT_EQ(got, expected(x, y)) << (spread ? "spread" : "counted") << " round " << round << " ask " << ask;
      }
    }
    got.clear();
    legs.lay_all(lay);
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < added.size(); ++i)
      if (!laid[i]) rest.push_back(i);
    EXPECT_EQ(got, rest) << spread;
    EXPECT_FALSE(legs.waiting());
  }
}

}  // namespace
}  // namespace quernel::router
