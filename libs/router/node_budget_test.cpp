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
#include "router/testing/printing.h"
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

}  // namespace
}  // namespace quernel::router
