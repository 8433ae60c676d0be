// The lattice's node budget: past it the router is built without a lattice,
// says so once, and every leg takes the search's fallback; within it nothing
// changes.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/channel_lines.h"
#include "router/ci_stats.h"
#include "router/lattice_sweep.h"
#include "router/leg_path.h"
#include "router/window_router.h"
#include "router/testing/printing.h"
#include "router/testing/same_answers.h"
#include "router/testing/scenes.h"
#include "trace/recording_subscriber.h"
#include "trace/trace.h"

namespace quernel::router {
namespace {

// Blocks down a diagonal: every vertical channel crosses every horizontal
// one, so the lattice grows with the square of the blocks.
RouterNGBuilder staircase(std::int32_t blocks, std::size_t budget = LATTICE_NODE_BUDGET) {
  RouterNGBuilder b;
  b.node_budget = budget;
  for (std::int32_t i = 0; i < blocks; ++i) b.add_block(6 * i, 6 * i, 6 * i + 2, 6 * i + 2);
  return b;
}

std::vector<trace::Record> warnings(const trace::RecordingSubscriber& rec) {
  std::vector<trace::Record> out;
  for (const trace::Record& r : rec.events())
    if (r.level == trace::Level::Warn) out.push_back(r);
  return out;
}

std::string budget_message(std::size_t nodes, std::size_t budget) {
  return fmt::format("the scope's lattice would hold {} nodes, above the budget of {}; wires take their fallback legs",
                     nodes, budget);
}

TEST(RouterNodeBudget, StaircaseBeyondTheBudgetBuildsNoLatticeAndWarnsOnce) {
  trace::RecordingSubscriber rec;
  trace::ScopedSubscriber on(rec);
  // About 25 nodes per block²: some five million nodes.
  ClosedRouter router = staircase(450).build_closed();
  EXPECT_EQ(router.lattice().graph.node_count(), 0u);
  EXPECT_EQ(router.lattice().graph.edge_count(), 0u);
  const std::vector<trace::Record> warned = warnings(rec);
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_EQ(warned[0].target, "quernel_router");
  const std::string& text = warned[0].text;
  const std::string head = "the scope's lattice would hold ";
  ASSERT_TRUE(text.starts_with(head)) << text;
  const std::size_t nodes = std::stoull(text.substr(head.size()));
  EXPECT_GT(nodes, LATTICE_NODE_BUDGET);
  EXPECT_EQ(text, budget_message(nodes, LATTICE_NODE_BUDGET));

  // Between two moat corners of the first block, a lattice path in a built
  // lattice; here the fallback.
  const LegPath leg = router.route_leg(-2, -2, 4, 4, Direction::Right);
  EXPECT_EQ(leg.points, (std::vector<Point>{point(-2, -2), point(4, -2), point(4, 4)}));
  EXPECT_EQ(leg.arrival, Direction::Down);
  EXPECT_EQ(warnings(rec).size(), 1u) << "the search does not warn again";
}

TEST(RouterNodeBudget, LatticeAtTheBudgetIsUnchangedAndOneNodeOverIsDropped) {
  ClosedRouter full = staircase(6).build_closed();
  const std::size_t nodes = full.lattice().graph.node_count();
  ASSERT_GT(nodes, 100u);
  const LegPath full_leg = full.route_leg(-2, -2, 4, 4, Direction::Right);
  ASSERT_GT(full_leg.points.size(), 3u) << "the leg follows the lattice";

  {
    trace::RecordingSubscriber rec;
    trace::ScopedSubscriber on(rec);
    ClosedRouter at = staircase(6, nodes).build_closed();
    EXPECT_EQ(at.lattice().graph.points, full.lattice().graph.points);
    EXPECT_EQ(at.lattice().graph.edge_count(), full.lattice().graph.edge_count());
    EXPECT_EQ(at.fingerprint(), full.fingerprint());
    EXPECT_EQ(at.route_leg(-2, -2, 4, 4, Direction::Right).points, full_leg.points);
    EXPECT_TRUE(warnings(rec).empty());
  }

  trace::RecordingSubscriber rec;
  trace::ScopedSubscriber on(rec);
  ClosedRouter over = staircase(6, nodes - 1).build_closed();
  EXPECT_EQ(over.lattice().graph.node_count(), 0u);
  const std::vector<trace::Record> warned = warnings(rec);
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_EQ(warned[0].text, budget_message(nodes, nodes - 1));
  EXPECT_EQ(over.route_leg(-2, -2, 4, 4, Direction::Right).points,
            (std::vector<Point>{point(-2, -2), point(4, -2), point(4, 4)}));

  // Rebuilt in place within the budget, the router answers as a fresh one.
  staircase(6).rebuild_closed(over);
  EXPECT_EQ(over.lattice().graph.points, full.lattice().graph.points);
  EXPECT_EQ(over.fingerprint(), full.fingerprint());
  EXPECT_EQ(over.route_leg(-2, -2, 4, 4, Direction::Right).points, full_leg.points);
}

TEST(RouterNodeBudget, MorePointsNeverMakeFewerNodes) {
  // What lets a solve lay its wires once on a lattice past the budget: a
  // build over the same blocks and more points is past it too. Random
  // blocks and points, some inside blocks or their moats, the second build
  // over the first's points and more.
  std::mt19937 rng(4304);
  const auto coordinate = [&] { return static_cast<std::int32_t>(rng() % 60) - 10; };
  for (int trial = 0; trial < 300; ++trial) {
    RouterNGBuilder first;
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
      const std::int32_t x = coordinate();
      const std::int32_t y = coordinate();
      first.add_block(x, y, x + 1 + static_cast<std::int32_t>(rng() % 6), y + 1 + static_cast<std::int32_t>(rng() % 6));
    }
    for (int k = static_cast<int>(rng() % 8); k > 0; --k) first.points.push_back(point(coordinate(), coordinate()));
    RouterNGBuilder more = first;
    for (int k = 1 + static_cast<int>(rng() % 8); k > 0; --k) more.points.push_back(point(coordinate(), coordinate()));
    const std::size_t fewer = std::move(first).build_closed().lattice().graph.node_count();
    const std::size_t nodes = std::move(more).build_closed().lattice().graph.node_count();
    EXPECT_GE(nodes, fewer) << "trial " << trial;
  }

  // And the flag says whether the graph was left empty.
  EXPECT_TRUE(staircase(4, 10).build_closed().lattice().over_budget);
  EXPECT_FALSE(staircase(4).build_closed().lattice().over_budget);
}

// The crossing search's counters, read before and after a build.
struct Stats {
  std::uint64_t calls = ci_stats::CALLS.load();
  std::uint64_t events = ci_stats::EVENTS.load();
  std::uint64_t scans = ci_stats::SCANS.load();
  std::uint64_t inner = ci_stats::INNER_ITERS.load();
  std::uint64_t hits = ci_stats::INTERSECTIONS.load();
  Stats since(const Stats& before) const {
    Stats d = *this;
    d.calls -= before.calls;
    d.events -= before.events;
    d.scans -= before.scans;
    d.inner -= before.inner;
    d.hits -= before.hits;
    return d;
  }
  friend bool operator==(const Stats&, const Stats&) = default;
};

// Random merged lines of one axis: up to three pieces a line, ascending,
// some touching at their ends, some reaching the far limits.
ChannelLines random_lines(std::mt19937& rng) {
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ChannelLines out;
  for (std::int32_t line = -8; line <= 8; ++line) {
    if (uniform(0, 2) == 0) continue;
    std::int32_t at = uniform(-10, 0);
    bool opened = false;
    for (int k = uniform(1, 3); k > 0; --k) {
      // The first piece may start at the far limit; later ones start where
      // the last ended (touching) or a little beyond.
      const bool far_low = !opened && uniform(0, 3) == 0;
      const bool apart = uniform(0, 1) == 1;
      const std::int32_t lo = far_low ? CHANNEL_LOW : apart ? at + uniform(1, 3) : at;
      const std::int32_t hi = uniform(0, 4) == 0 ? CHANNEL_HIGH : (far_low ? at : lo) + uniform(1, 6);
      if (!opened) out.add_line(line);
      opened = true;
      out.pieces.push_back({Cost{uniform(0, 3)}, lo, hi});
      if (hi == CHANNEL_HIGH) break;
      at = hi;
    }
  }
  return out;
}

TEST(RouterNodeBudget, CountingALatticeAgreesWithBuildingItOnRandomChannels) {
  // The count a lattice past its budget is measured by, against the sweep
  // that builds it: nodes, crossings and the search's counters alike, on
  // lines whose pieces touch, cross, end on each other and reach the far
  // limits.
  std::mt19937 rng(4305);
  SweepScratch scratch;
  for (int trial = 0; trial < 2000; ++trial) {
    const ChannelLines rows = random_lines(rng);
    const ChannelLines cols = random_lines(rng);
    LatticeGraph graph;
    NodeLookup lookup;
    const Stats before;
    const SweepCounts built = sweep_lattice(rows, cols, graph, lookup, scratch, SIZE_MAX);
    const Stats building = Stats{}.since(before);
    ASSERT_FALSE(built.over_budget);
    ASSERT_EQ(built.nodes, graph.node_count()) << "trial " << trial;

    const LatticeTally t = tally_lattice(rows, cols, scratch);
    EXPECT_EQ(t.nodes, graph.node_count()) << "trial " << trial;
    EXPECT_EQ(t.crossings, built.crossings) << "trial " << trial;
    EXPECT_EQ(t.scans, building.scans) << "trial " << trial;
    EXPECT_EQ(t.hits, building.hits) << "trial " << trial;

    // Past the budget the sweep answers those counts and builds nothing.
    if (graph.node_count() == 0) continue;
    const Stats again;
    const SweepCounts over = sweep_lattice(rows, cols, graph, lookup, scratch, graph.node_count() - 1);
    EXPECT_TRUE(over.over_budget);
    EXPECT_EQ(over.nodes, built.nodes) << "trial " << trial;
    EXPECT_EQ(over.crossings, built.crossings) << "trial " << trial;
    EXPECT_EQ(Stats{}.since(again), building) << "trial " << trial;
    EXPECT_EQ(graph.node_count(), 0u);
  }
}

TEST(RouterNodeBudget, ScenesJustPastTheBudgetWarnAndFallBackAsCountedAfterBuilding) {
  // Random scenes built whole, then with a budget one node short of their
  // lattice and at it: the warning names the nodes the whole build made,
  // the counters move as the whole build moved them, every leg takes the
  // fallback; at the budget the lattice is the whole one.
  std::mt19937 rng(4306);
  for (std::uint32_t seed = 0; seed < 150; ++seed) {
    RouterNGBuilder scene = testing::random_scene(seed, 1 + static_cast<int>(seed % 12), 40);
    for (int k = static_cast<int>(rng() % 40); k > 0; --k)
      scene.points.push_back(point(static_cast<std::int32_t>(rng() % 50) - 5, static_cast<std::int32_t>(rng() % 50) - 5));
    RouterNGBuilder at_budget = scene;
    RouterNGBuilder over = scene;
    const Stats before;
    ClosedRouter whole = std::move(scene).build_closed();
    const Stats building = Stats{}.since(before);
    const std::size_t nodes = whole.lattice().graph.node_count();
    ASSERT_GT(nodes, 0u) << "seed " << seed;

    at_budget.node_budget = nodes;
    EXPECT_EQ(std::move(at_budget).build_closed().fingerprint(), whole.fingerprint()) << "seed " << seed;

    trace::RecordingSubscriber rec;
    trace::ScopedSubscriber on(rec);
    over.node_budget = nodes - 1;
    const Stats again;
    ClosedRouter dropped = std::move(over).build_closed();
    EXPECT_EQ(Stats{}.since(again), building) << "seed " << seed;
    const std::vector<trace::Record> warned = warnings(rec);
    ASSERT_EQ(warned.size(), 1u) << "seed " << seed;
    EXPECT_EQ(warned[0].text, budget_message(nodes, nodes - 1)) << "seed " << seed;
    EXPECT_TRUE(dropped.lattice().over_budget);
    EXPECT_EQ(dropped.lattice().graph.node_count(), 0u);
    EXPECT_TRUE(dropped.lattice().hchannels.empty() && dropped.lattice().vchannels.empty());
    const Point from = whole.lattice().graph.points.front();
    const Point to = whole.lattice().graph.points.back();
    EXPECT_EQ(dropped.route_leg(from.x.value, from.y.value, to.x.value, to.y.value, Direction::None).points,
              (std::vector<Point>{from, point(to.x.value, from.y.value), to}))
        << "seed " << seed;
  }
}

// What a router past its budget answers: every leg the search's fallback,
// no node, and of the blocks what the router within it answers; wire costs
// lay nothing.
struct PastTheBudget {
  const ClosedRouter& within;
  LegPath route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir) const {
    return fallback_leg(xa, ya, xb, yb, dir);
  }
  void add_wire_cost(std::int32_t, std::int32_t, std::int32_t, std::int32_t, Cost) const {}
  void bump_leg(std::span<const Point>, Cost) const {}
  void defer_leg(std::span<const Point>, Cost) const {}
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    return within.is_wire_blocked(xa, ya, xb, yb);
  }
  bool wire_hugs_block(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    return within.wire_hugs_block(xa, ya, xb, yb);
  }
  bool is_node(Point) const { return false; }
};

TEST(RouterNodeBudget, EveryCallAnswersAsTheFallbackPastTheBudgetAndAsAFreshBuildWhenRebuilt) {
  // Random scenes past their budget by one node, asked every call a solve
  // makes, built whole and on windows; then the same router rebuilt in
  // place within the budget, after all those calls, answers as a fresh
  // build, and rebuilt past it again, as the fallback again.
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    const std::string name = fmt::format("seed {}", seed);
    RouterNGBuilder scene = testing::random_scene(seed, 2 + static_cast<int>(seed % 12), 40);
    ClosedRouter within = RouterNGBuilder(scene).build_closed();
    const std::vector<Point> nodes = within.lattice().node_set();
    ASSERT_FALSE(nodes.empty()) << name;
    RouterNGBuilder over = scene;
    over.node_budget = nodes.size() - 1;
    const ClosedRouter blocks_only = RouterNGBuilder(scene).build_closed();
    PastTheBudget fallback{blocks_only};

    ClosedRouter router = RouterNGBuilder(over).build_closed();
    ASSERT_TRUE(router.lattice().over_budget) << name;
    WindowRouter window{RouterNGBuilder(over)};
    EXPECT_EQ(testing::first_difference(fallback, router, testing::random_queries(scene, nodes, seed, 30)),
              std::nullopt)
        << name;
    EXPECT_EQ(testing::first_difference(fallback, window, testing::random_queries(scene, nodes, seed + 1000, 30)),
              std::nullopt)
        << name << " on windows";
    EXPECT_TRUE(window.over_budget()) << name;

    const std::vector<testing::Query> again = testing::random_queries(scene, nodes, seed + 2000, 30);
    RouterNGBuilder(scene).rebuild_closed(router);
    EXPECT_EQ(router.fingerprint(), within.fingerprint()) << name;
    EXPECT_EQ(testing::first_difference(within, router, again), std::nullopt) << name << " rebuilt within";
    EXPECT_EQ(router.fingerprint(), within.fingerprint()) << name << " rebuilt within";
    RouterNGBuilder(over).rebuild_closed(router);
    EXPECT_EQ(testing::first_difference(fallback, router, testing::random_queries(scene, nodes, seed + 3000, 30)),
              std::nullopt)
        << name << " rebuilt past";
  }
}

}  // namespace
}  // namespace quernel::router
