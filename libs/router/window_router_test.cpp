// The window router against the whole lattice: the same legs, laid on the
// same wire costs, must give the same paths, on windows and after the
// whole lattice takes over.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/closed_router.h"
#include "router/lattice_base.h"
#include "router/testing/same_answers.h"
#include "router/testing/scenes.h"
#include "router/window_router.h"

namespace quernel::router {
namespace {

struct Sheet {
  std::string name;
  RouterNGBuilder builder;
  int steps = 100;
  int wires_first = 0;  // drawn wires weighed before the first step, as a re-solve weighs a sheet's
};

// Inside its box, the last window's lattice is the whole lattice: the same
// nodes, and between them the same edges with the same weights. A node it
// counts inner, which a search may step out of without the window being
// widened, has all its edges as the whole lattice has them: none leaves
// the box.
void expect_window_is_whole_lattice(const ClosedRouter& whole, const WindowRouter& window, const std::string& where) {
  const RouterNG& all = whole.lattice();
  const LatticeGraph& part = window.window_lattice();
  const std::span<const std::uint8_t> inner = window.window_inner();
  ASSERT_EQ(inner.size(), part.node_count()) << where;
  std::size_t inside = 0;
  for (const Point p : all.node_set()) inside += window.in_window(p) ? 1 : 0;
  for (std::uint32_t n = 0; n < part.node_count(); ++n) {
    const Point p = part.points[n];
    if (!window.in_window(p)) {
      ASSERT_EQ(inner[n], 0) << where << ": a node outside the box counts inner";
      continue;
    }
    --inside;
    const std::optional<std::uint32_t> same = all.node_of(p);
    ASSERT_TRUE(same) << where << ": no node " << p.x.value << "," << p.y.value;
    for (const Direction d : {Direction::Up, Direction::Down, Direction::Right, Direction::Left}) {
      const std::uint32_t m = part.neighbour(n, d);
      const std::uint32_t whole_m = all.graph.neighbour(*same, d);
      if (inner[n] == 0 && (m == NO_NODE || !window.in_window(part.points[m]))) continue;
      const auto at = [&] {
        return fmt::format("{}: {} node {},{} towards {}", where, inner[n] != 0 ? "inner" : "box", p.x.value, p.y.value,
                           static_cast<int>(d));
      };
      ASSERT_EQ(m == NO_NODE, whole_m == NO_NODE) << at();
      if (m == NO_NODE) continue;
      ASSERT_EQ(part.points[m], all.graph.points[whole_m]) << at();
      ASSERT_EQ(part.weight(n, d), all.graph.weight(*same, d)) << at();
      ASSERT_EQ(part.cells(n, d), all.graph.cells(*same, d)) << at();
    }
  }
  EXPECT_EQ(inside, 0u) << where << ": the window misses whole nodes in its box";
}

// Each step asks both routers the same: a leg (mostly between nearby
// nodes, now and then from or to a point beside one, or across the sheet),
// a drawn wire's legs, a lone segment, or a blocking test.
void replay(Sheet& sheet, ClosedRouter& whole, WindowRouter& window, std::uint32_t seed) {
  const LatticeGraph& g = whole.lattice().graph;
  ASSERT_GT(g.node_count(), 1u) << sheet.name;
  std::mt19937 rng(seed);
  const auto uniform = [&](std::int64_t lo, std::int64_t hi) { return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng); };
  const auto node = [&] { return static_cast<std::uint32_t>(uniform(0, static_cast<std::int64_t>(g.node_count()) - 1)); };
  const auto near = [&](std::uint32_t n) {
    // Nodes stand by x, then y: nearby numbers lie nearby.
    const std::int64_t k = std::clamp<std::int64_t>(n + uniform(-80, 80), 0, static_cast<std::int64_t>(g.node_count()) - 1);
    return static_cast<std::uint32_t>(k);
  };
  const auto beside = [&](Point p) { return uniform(0, 9) == 0 ? point(p.x.value + 1, p.y.value) : p; };
  const auto cost = [&] {
    switch (uniform(0, 99)) {
      case 0: return Cost{std::int64_t{1} << 61};  // sums that stop at the top
      case 1: return Cost{0};
      case 2:
      case 3: return Cost{uniform(1, std::int64_t{1} << 30)};
      default: return WIRE_COST;
    }
  };
  const auto wire = [&] {
    std::uint32_t at = node();
    std::vector<Point> points{g.points[at]};
    for (std::int64_t run = uniform(1, 4); run > 0; --run) {
      const auto d = static_cast<Direction>(uniform(0, 3));
      for (std::int64_t steps = uniform(1, 6); steps > 0 && g.neighbour(at, d) != NO_NODE; --steps) at = g.neighbour(at, d);
      points.push_back(beside(g.points[at]));
    }
    return points;
  };
  for (int i = 0; i < sheet.wires_first; ++i) {
    const std::vector<Point> points = wire();
    whole.bump_leg(points, WIRE_COST);
    window.defer_leg(points, WIRE_COST);
  }
  for (int step = 0; step < sheet.steps; ++step) {
    const std::string where = fmt::format("{} step {}", sheet.name, step);
    const std::int64_t kind = uniform(0, 9);
    if (kind <= 4) {
      const std::uint32_t from = node();
      const Point a = beside(g.points[from]);
      const Point b = beside(g.points[uniform(0, 29) == 0 ? node() : near(from)]);
      const auto dir = static_cast<Direction>(uniform(0, 4));
      const LegPath want = whole.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      const LegPath got = window.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      ASSERT_EQ(got.points, want.points) << where;
      ASSERT_EQ(got.arrival, want.arrival) << where;
      if (!window.built_whole() && step % 3 == 0) expect_window_is_whole_lattice(whole, window, where);
      // The wire found weighs on both, as a laid wire does.
      whole.bump_leg(want.points, WIRE_COST);
      window.bump_leg(got.points, WIRE_COST);
    } else if (kind <= 7) {
      const std::vector<Point> points = wire();
      const Cost c = cost();
      // Laid at once on the whole lattice, so that its weights can be read.
      whole.bump_leg(points, c);
      window.defer_leg(points, c);
    } else {
      // Mostly from node to node along a line, often across a block that
      // cuts the line short of the far end; else to a point beside.
      const Point a = g.points[node()];
      const bool row = uniform(0, 1) == 0;
      std::vector<Point> on_line;
      for (const Point p : g.points)
        if (row ? p.y == a.y : p.x == a.x) on_line.push_back(p);
      const std::int32_t along = static_cast<std::int32_t>(uniform(-40, 40));
      const Point b = uniform(0, 3) > 0 ? on_line[static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(on_line.size()) - 1))]
                      : row           ? point(a.x.value + along, a.y.value)
                                      : point(a.x.value, a.y.value + along);
      if (kind == 8) {
        const Cost c = cost();
        whole.add_wire_cost(a.x.value, a.y.value, b.x.value, b.y.value, c);
        window.add_wire_cost(a.x.value, a.y.value, b.x.value, b.y.value, c);
      } else {
        ASSERT_EQ(window.is_wire_blocked(a.x.value, a.y.value, b.x.value, b.y.value),
                  whole.is_wire_blocked(a.x.value, a.y.value, b.x.value, b.y.value))
            << where;
      }
    }
  }
  if (const LatticeGraph* built = window.whole_graph()) {
    ASSERT_EQ(built->points, g.points) << sheet.name;
    for (std::uint32_t n = 0; n < g.node_count(); ++n) ASSERT_EQ(built->nodes[n].next, g.nodes[n].next) << sheet.name << " node " << n;
  }
}

TEST(WindowRouter, AnswersAsTheWholeLattice) {
  std::vector<Sheet> sheets;
  for (std::uint32_t seed = 31; seed <= 34; ++seed)
    sheets.push_back({fmt::format("random {}", seed), testing::random_scene(seed, 40 + static_cast<int>(seed % 3) * 20, 220)});
  sheets.push_back({"grid 20", testing::grid_scene(20), 100, 2000});
  // Wider than the widest window: far legs go to the whole lattice.
  sheets.push_back({"grid 34", testing::grid_scene(34), 30});
  // A block far off: the lines reaching it end far beyond every window.
  RouterNGBuilder far = testing::random_scene(36, 25, 100);
  far.add_block(100'000'000, 3, 100'000'004, 9);
  sheets.push_back({"far block", std::move(far)});
  for (std::uint32_t i = 0; i < sheets.size(); ++i) {
    Sheet& sheet = sheets[i];
    if (i == 3) WindowRouter::drop_kept();  // the next files its seeds in fresh memory
    ClosedRouter whole = RouterNGBuilder(sheet.builder).build_closed();
    WindowRouter window{RouterNGBuilder(sheet.builder)};
    replay(sheet, whole, window, 100 + i);
    EXPECT_GT(window.window_legs(), 0u) << sheet.name;
  }
}

// A point crosses the lattice with zero-cost channels, which a repeat of it
// adds nothing to: built over its extra points once each, sorted, either
// router answers as over the points repeated in any order.
TEST(RouterPoints, RepeatsAndTheirOrderChangeNoAnswer) {
  for (std::uint32_t seed = 51; seed <= 53; ++seed) {
    const std::string name = fmt::format("random {}", seed);
    RouterNGBuilder repeated = testing::random_scene(seed, 30 + static_cast<int>(seed % 3) * 10, 120);
    std::mt19937 rng(seed);
    const auto uniform = [&](std::int64_t lo, std::int64_t hi) { return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng); };
    // Pins' cells among the points too, as a solve lists a wire's anchors.
    for (const ChannelSeed& s : repeated.seeds)
      if (uniform(0, 2) == 0) repeated.points.push_back(point(s.x, s.y));
    for (std::size_t i = 0, n = repeated.points.size(); i < n; ++i)
      for (std::int64_t k = uniform(0, 3); k > 0; --k) repeated.points.push_back(repeated.points[i]);
    std::shuffle(repeated.points.begin(), repeated.points.end(), rng);
    RouterNGBuilder once = repeated;
    std::ranges::sort(once.points);
    once.points.erase(std::ranges::unique(once.points).begin(), once.points.end());
    ASSERT_LT(once.points.size(), repeated.points.size()) << name;

    ClosedRouter whole = RouterNGBuilder(once).build_closed();
    ClosedRouter whole_repeated = RouterNGBuilder(repeated).build_closed();
    EXPECT_EQ(whole_repeated.lattice().hchannels, whole.lattice().hchannels) << name;
    EXPECT_EQ(whole_repeated.lattice().vchannels, whole.lattice().vchannels) << name;
    const std::vector<Point> nodes = whole.lattice().node_set();
    ASSERT_EQ(whole_repeated.lattice().node_set(), nodes) << name;
    WindowRouter window{RouterNGBuilder(once)};
    WindowRouter window_repeated{RouterNGBuilder(repeated)};
    const auto node = [&] { return nodes[static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(nodes.size()) - 1))]; };
    for (int step = 0; step < 40; ++step) {
      const std::string where = fmt::format("{} step {}", name, step);
      const Point beside = point(static_cast<std::int32_t>(uniform(-5, 125)), static_cast<std::int32_t>(uniform(-5, 125)));
      EXPECT_EQ(window_repeated.is_node(beside), whole.lattice().node_of(beside).has_value()) << where;
      EXPECT_EQ(window.is_node(beside), whole.lattice().node_of(beside).has_value()) << where;
      const Point a = node();
      const Point b = uniform(0, 4) == 0 ? beside : node();
      const auto dir = static_cast<Direction>(uniform(0, 4));
      const LegPath want = whole.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
      for (LegPath got : {whole_repeated.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir),
                          window.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir),
                          window_repeated.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir)}) {
        ASSERT_EQ(got.points, want.points) << where;
        ASSERT_EQ(got.arrival, want.arrival) << where;
      }
      // Laid on all four, so that later legs meet the costs of earlier ones.
      whole.bump_leg(want.points, WIRE_COST);
      whole_repeated.bump_leg(want.points, WIRE_COST);
      window.bump_leg(want.points, WIRE_COST);
      window_repeated.bump_leg(want.points, WIRE_COST);
    }
  }
}

// Wire costs laid as the whole lattice lays them: from a node towards
// another, stopping where a block cuts the line, in either direction; not
// at all when an end is no node.
TEST(WindowRouter, LaysWireCostsAsTheWholeLattice) {
  RouterNGBuilder cut;
  cut.add_block(0, 0, 4, 4);
  cut.add_block(20, 0, 24, 4);
  cut.points = {point(-10, 2), point(30, 2), point(12, -9), point(12, 14)};
  ClosedRouter whole = RouterNGBuilder(cut).build_closed();
  WindowRouter window{std::move(cut)};
  const std::vector<std::array<std::int32_t, 4>> segments{
      {-10, 2, 30, 2}, {30, 2, -10, 2}, {12, -9, 12, 14}, {12, 14, 12, -9}, {-10, 3, 30, 3}, {-9, 2, 30, 2}};
  for (const auto& [xa, ya, xb, yb] : segments) {
    whole.add_wire_cost(xa, ya, xb, yb, WIRE_COST);
    window.add_wire_cost(xa, ya, xb, yb, WIRE_COST);
  }
  const LegPath got = window.route_leg(-10, 2, 30, 2, Direction::Right);
  EXPECT_EQ(got.points, whole.route_leg(-10, 2, 30, 2, Direction::Right).points);
  ASSERT_FALSE(window.built_whole());
  expect_window_is_whole_lattice(whole, window, "cut rows");
}

// Edges from nodes in the last window's box to nodes beyond it that weigh
// less there than on the whole lattice.
std::size_t lighter_edges_out(const ClosedRouter& whole, const WindowRouter& window) {
  const LatticeGraph& part = window.window_lattice();
  std::size_t count = 0;
  for (std::uint32_t n = 0; n < part.node_count(); ++n) {
    const std::optional<std::uint32_t> same = whole.lattice().node_of(part.points[n]);
    if (!window.in_window(part.points[n]) || !same) continue;
    for (const Direction d : {Direction::Up, Direction::Down, Direction::Right, Direction::Left}) {
      const std::uint32_t m = part.neighbour(n, d);
      if (m == NO_NODE || window.in_window(part.points[m])) continue;
      count += part.weight(n, d) < whole.lattice().graph.weight(*same, d) ? 1 : 0;
    }
  }
  return count;
}

// Legs that double back, on a board of crossing lines every 8 cells that
// wires weigh everywhere, so that every window's edges fall on its lines. A
// step out of a node reads all its edges, and doubling back there also
// reads the larger weight of the line crossing it; an edge leaving the box
// ends elsewhere on the window's lattice and carries none of the wire costs
// laid beyond the box, so the nodes on the box's rim must not count inner.
// The search as it stands also reaches the far end of every edge it reads,
// so without that rule the answers here would still agree: the window's
// edges show it.
TEST(WindowRouter, CountsInnerOnlyNodesWithEveryEdgeWhole) {
  constexpr std::int32_t PITCH = 8;
  constexpr std::int32_t REACH = 160;  // well beyond the second window, so that its box is not widened to the rim
  constexpr Cost HEAVY{1000 * COST_ONE.raw};  // a step costs more than doubling back
  RouterNGBuilder board;
  for (std::int32_t v = -REACH; v <= REACH; v += PITCH) board.points.push_back(point(v, v));
  ClosedRouter whole = RouterNGBuilder(board).build_closed();
  WindowRouter window{std::move(board)};
  for (std::int32_t v = -REACH; v <= REACH; v += PITCH) {
    for (const auto& [xa, ya, xb, yb] : {std::array{-REACH, v, REACH, v}, std::array{v, -REACH, v, REACH}}) {
      whole.add_wire_cost(xa, ya, xb, yb, HEAVY);
      window.add_wire_cost(xa, ya, xb, yb, HEAVY);
    }
  }
  std::size_t legs = 0;
  for (const Point a : {point(0, 0), point(8, -16), point(-24, 40)}) {
    for (const Direction dir : {Direction::Up, Direction::Down, Direction::Right, Direction::Left}) {
      for (const std::int32_t behind : {PITCH, 2 * PITCH}) {
        // The goal lies straight behind the direction the start is entered in.
        const std::int32_t dx = dir == Direction::Right ? -behind : dir == Direction::Left ? behind : 0;
        const std::int32_t dy = dir == Direction::Down ? -behind : dir == Direction::Up ? behind : 0;
        const Point b = point(a.x.value + dx, a.y.value + dy);
        const std::string where = fmt::format("{},{} entered {} to {},{}", a.x.value, a.y.value, static_cast<int>(dir),
                                              b.x.value, b.y.value);
        const LegPath want = whole.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
        const LegPath got = window.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, dir);
        ASSERT_EQ(got.points, want.points) << where;
        ASSERT_EQ(got.arrival, want.arrival) << where;
        EXPECT_EQ(got.arrival, opposite(dir)) << where << ": the leg doubles back";
        ++legs;
        ASSERT_EQ(window.window_legs(), legs) << where << ": a window answers";
        expect_window_is_whole_lattice(whole, window, where);
        EXPECT_GT(lighter_edges_out(whole, window), 0u) << where << ": the rim's edges out weigh less on the window";
        whole.bump_leg(want.points, WIRE_COST);
        window.bump_leg(got.points, WIRE_COST);
      }
    }
  }
}

// Where a window cannot answer as the whole lattice would, the whole
// lattice does, laid with every cost so far: a detour longer than the
// widest window, a falling cost, and a lattice over its node budget.
TEST(WindowRouter, TakesTheWholeLatticeWhenAWindowWillNotDo) {
  RouterNGBuilder wall;
  wall.add_block(0, -2000, 2, 2000);
  wall.points = {point(-10, 0), point(12, 0)};
  Sheet walled{"wall", wall, 40};
  {
    ClosedRouter whole = RouterNGBuilder(wall).build_closed();
    WindowRouter window{RouterNGBuilder(wall)};
    window.add_wire_cost(-10, 0, -10, 50, WIRE_COST);
    whole.add_wire_cost(-10, 0, -10, 50, WIRE_COST);
    const LegPath want = whole.route_leg(-10, 0, 12, 0, Direction::None);
    EXPECT_FALSE(window.built_whole());
    const LegPath got = window.route_leg(-10, 0, 12, 0, Direction::None);
    EXPECT_EQ(got.points, want.points);
    EXPECT_TRUE(window.built_whole());
    // A short leg after it is still answered on a window, as the whole
    // lattice answers it.
    const std::size_t before = window.window_legs();
    EXPECT_EQ(window.route_leg(-10, 0, -10, 50, Direction::None).points,
              whole.route_leg(-10, 0, -10, 50, Direction::None).points);
    EXPECT_EQ(window.window_legs(), before + 1);
    replay(walled, whole, window, 7);
    // The lists go back to the builder the window router was made from.
    RouterNGBuilder back;
    std::move(window).return_inputs(back);
    EXPECT_TRUE(back.blocks.empty() && back.seeds.empty() && back.points.empty());
    EXPECT_GT(back.seeds.capacity(), 0u);
  }
  {
    // A detour just past the first window: the second serves.
    RouterNGBuilder short_wall;
    short_wall.add_block(0, -30, 2, 30);
    short_wall.points = {point(-10, 0), point(12, 0)};
    ClosedRouter whole = RouterNGBuilder(short_wall).build_closed();
    WindowRouter window{std::move(short_wall)};
    const LegPath got = window.route_leg(-10, 0, 12, 0, Direction::None);
    EXPECT_EQ(got.points, whole.route_leg(-10, 0, 12, 0, Direction::None).points);
    EXPECT_EQ(window.window_legs(), 1u);
    EXPECT_FALSE(window.built_whole());
  }
  {
    Sheet falling{"falling", testing::random_scene(41, 30, 100), 80};
    ClosedRouter whole = RouterNGBuilder(falling.builder).build_closed();
    WindowRouter window{RouterNGBuilder(falling.builder)};
    replay(falling, whole, window, 8);
    const Point a = whole.lattice().graph.points[0];
    const Point b = whole.lattice().graph.points[whole.lattice().graph.node_count() - 1];
    whole.add_wire_cost(a.x.value, a.y.value, a.x.value, b.y.value, Cost{-COST_ONE.raw});
    window.add_wire_cost(a.x.value, a.y.value, a.x.value, b.y.value, Cost{-COST_ONE.raw});
    EXPECT_TRUE(window.built_whole());
    replay(falling, whole, window, 9);
  }
  {
    Sheet crowded{"over budget", testing::grid_scene(5), 40};
    crowded.builder.node_budget = 50;
    ClosedRouter whole = RouterNGBuilder(crowded.builder).build_closed();
    WindowRouter window{RouterNGBuilder(crowded.builder)};
    const LegPath got = window.route_leg(-4, 0, 30, 20, Direction::Right);
    EXPECT_EQ(got.points, whole.route_leg(-4, 0, 30, 20, Direction::Right).points);
    EXPECT_EQ(got.points.size(), 3u);  // the L fallback
    EXPECT_TRUE(window.built_whole());
  }
}

// Once a falling cost hands the lists to the whole lattice, a point is a
// node exactly when the whole lattice holds it: on lines no window grew
// before as on those it did.
// Over a base that several solves share: each takes some of its blocks
// (with their moats and pin seeds) and points out and adds them back moved,
// leaves out the base's wire costs of some wires, and answers as the whole
// lattice of the base's lists less those taken out, with its own, weighed
// with the costs it keeps; the base serves the next solve as it served the
// first.
// A base given every seed, or one that seeds its blocks' moat rings itself
// (moated: given its blocks bare, and their pins' seeds), under solves that
// take blocks out and add them back moved.
TEST(WindowRouter, OverASharedBaseAnswersAsTheWholeLatticeOfItsLists) {
  for (std::uint32_t seed = 61; seed <= 64; ++seed) {
    const bool moated = seed >= 63;
    const std::string name = fmt::format("random {}{}", seed, moated ? ", moated" : "");
    constexpr int BLOCKS = 50;
    const RouterNGBuilder scene = testing::random_scene(seed, BLOCKS, 200);
    std::mt19937 rng(seed);
    const auto uniform = [&](std::int64_t lo, std::int64_t hi) { return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng); };
    // Each block comes with its forty moat seeds and two pin seeds.
    constexpr std::size_t PER_BLOCK = 42;
    ASSERT_EQ(scene.seeds.size(), scene.blocks.size() * PER_BLOCK) << name;
    std::vector<bool> apart(scene.blocks.size(), false);
    for (int k = 0; k < 3; ++k) apart[static_cast<std::size_t>(uniform(0, BLOCKS - 1))] = true;
    const std::size_t half = scene.points.size() / 2;
    // Wires drawn on the base's own lattice, each a run of edges.
    const ClosedRouter drawn_on = RouterNGBuilder(scene).build_closed();
    const LatticeGraph& g = drawn_on.lattice().graph;
    std::vector<std::vector<Point>> wires;
    for (int w = 0; w < 60; ++w) {
      std::uint32_t at = static_cast<std::uint32_t>(uniform(0, static_cast<std::int64_t>(g.node_count()) - 1));
      std::vector<Point> points{g.points[at]};
      for (std::int64_t run = uniform(1, 3); run > 0; --run) {
        const auto d = static_cast<Direction>(uniform(0, 3));
        for (std::int64_t steps = uniform(1, 5); steps > 0 && g.neighbour(at, d) != NO_NODE; --steps) at = g.neighbour(at, d);
        if (points.back() != g.points[at]) points.push_back(g.points[at]);
      }
      wires.push_back(std::move(points));
    }
    RouterNGBuilder given(scene);
    if (moated) {
      given.seeds.clear();
      for (std::size_t i = 0; i < scene.blocks.size(); ++i)
        for (std::size_t k = 40; k < PER_BLOCK; ++k) given.seeds.push_back(scene.seeds[i * PER_BLOCK + k]);
    }
    const auto base = std::make_shared<LatticeBase>(std::move(given), moated ? scene.blocks.size() : 0);
    for (std::uint32_t w = 0; w < wires.size(); ++w)
      for (std::size_t i = 1; i < wires[w].size(); ++i) base->add_weight(wires[w][i - 1], wires[w][i], WIRE_COST, w);
    base->file_weights();
    for (int frame = 0; frame < 2; ++frame) {
      const std::string where = fmt::format("{} frame {}", name, frame);
      // The blocks kept apart taken out and added back moved, with their
      // moats and pin seeds, and so half the points.
      WindowRouter::Removed removed;
      RouterNGBuilder own;
      RouterNGBuilder all;
      const std::int32_t dx = static_cast<std::int32_t>(uniform(-6, 6));
      const std::int32_t dy = static_cast<std::int32_t>(uniform(-6, 6));
      for (std::uint32_t i = 0; i < scene.blocks.size(); ++i) {
        const auto first = scene.seeds.begin() + static_cast<std::ptrdiff_t>(i * PER_BLOCK);
        if (!apart[i]) {
          all.blocks.push_back(scene.blocks[i]);
          all.seeds.insert(all.seeds.end(), first, first + PER_BLOCK);
          continue;
        }
        removed.blocks.push_back(i);
        // A moated block's rings go with it; its pins' seeds are taken out.
        removed.seeds.insert(removed.seeds.end(), first + (moated ? 40 : 0), first + PER_BLOCK);
        const Block& b = scene.blocks[i];
        own.add_block(b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy);
        for (std::size_t k = 40; k < PER_BLOCK; ++k) {
          ChannelSeed pin = scene.seeds[i * PER_BLOCK + k];
          pin.x += dx;
          pin.y += dy;
          own.seeds.push_back(pin);
        }
      }
      for (std::size_t i = 0; i < scene.points.size(); ++i) {
        if (i < half) {
          all.points.push_back(scene.points[i]);
          continue;
        }
        removed.points.push_back(scene.points[i]);
        own.points.push_back(point(scene.points[i].x.value + dx, scene.points[i].y.value));
      }
      all.blocks.insert(all.blocks.end(), own.blocks.begin(), own.blocks.end());
      all.seeds.insert(all.seeds.end(), own.seeds.begin(), own.seeds.end());
      all.points.insert(all.points.end(), own.points.begin(), own.points.end());
      std::vector<bool> masked(wires.size(), false);
      for (std::size_t w = 0; w < wires.size(); ++w) masked[w] = uniform(0, 2) == 0;
      ClosedRouter whole = std::move(all).build_closed();
      for (std::size_t w = 0; w < wires.size(); ++w)
        if (!masked[w]) whole.bump_leg(wires[w], WIRE_COST);
      WindowRouter window{base, std::move(own), std::move(removed), masked};
      EXPECT_EQ(window.over_budget(), whole.lattice().over_budget) << where;
      Sheet sheet{where, {}, 50};
      replay(sheet, whole, window, seed * 10 + static_cast<std::uint32_t>(frame));
      EXPECT_GT(window.window_legs(), 0u) << where;
    }
  }
}

TEST(WindowRouter, TellsNodesAfterTheWholeLatticeTakesOver) {
  const RouterNGBuilder sheet = testing::grid_scene(20);
  ASSERT_GE(sheet.blocks.size(), WINDOWS_FROM_BLOCKS);
  const ClosedRouter whole = RouterNGBuilder(sheet).build_closed();
  WindowRouter window{RouterNGBuilder(sheet)};
  // A few lines grown on windows first.
  EXPECT_EQ(window.is_node(point(-2, 2)), whole.lattice().node_of(point(-2, 2)).has_value());
  window.add_wire_cost(-2, 2, -2, 40, Cost{-1});
  ASSERT_TRUE(window.built_whole());
  for (const Block& b : sheet.blocks) {
    for (const Point p : {point(b.x0, b.y0), point(b.x1, b.y1), point(b.x0 - 2, b.y0), point(b.x1 + 2, b.y1 - 6)}) {
      ASSERT_EQ(window.is_node(p), whole.lattice().node_of(p).has_value()) << p.x.value << "," << p.y.value;
    }
  }
}

// Every call a solve makes, on scenes of every kind a window router meets
// (windows serving, a detour wider than the widest window, a falling seed
// cost, a lattice past its node budget), answers as on the whole lattice
// built from the start: on a window router made to hand its lists to the
// whole lattice somewhere in the run, and on one left to its windows. Both
// then hand back emptied lists, whatever the builder held.
TEST(WindowRouter, AnswersAsTheWholeLatticeBeforeAndAfterItsFallback) {
  std::size_t window_legs = 0;
  for (std::uint32_t seed = 0; seed < 128; ++seed) {
    RouterNGBuilder scene = testing::random_scene(seed, 2 + static_cast<int>(seed % 13), 24 + static_cast<int>(seed % 5) * 6);
    const std::string name = fmt::format("scene {}", seed);
    switch (seed % 8) {
      case 1:  // a wall no window reaches round
        scene.add_block(20, -300, 22, 300);
        scene.points.insert(scene.points.end(), {point(10, 3), point(32, 3), point(10, 30), point(32, 25)});
        break;
      case 2:
        scene.seeds.push_back({5, 7, Cost{-COST_ONE.raw}, false});
        break;
      default:
        break;
    }
    RouterNGBuilder unlimited = scene;
    unlimited.node_budget = SIZE_MAX;
    const std::vector<Point> nodes = std::move(unlimited).build_closed().lattice().node_set();
    ASSERT_FALSE(nodes.empty()) << name;
    if (seed % 8 == 3) scene.node_budget = nodes.size() / 2;
    const std::vector<testing::Query> queries = testing::random_queries(scene, nodes, seed, 24);

    ClosedRouter whole = RouterNGBuilder(scene).build_closed();
    WindowRouter forced{RouterNGBuilder(scene)};
    WindowRouter windows{RouterNGBuilder(scene)};
    for (std::size_t i = 0; i < queries.size(); ++i) {
      const testing::Query& q = queries[i];
      const std::string where = fmt::format("{} query {} {}", name, i, testing::describe(q));
      const testing::Answer want = testing::ask(whole, q);
      const testing::Answer got = testing::ask(forced, q);
      ASSERT_TRUE(testing::same(want, got)) << where << ": wanted " << testing::describe(want) << ", got "
                                            << testing::describe(got) << " after the fallback";
      if (q.kind == testing::Query::Kind::FallBack) {
        ASSERT_TRUE(forced.built_whole()) << where;
        window_legs += forced.window_legs();
        continue;
      }
      const testing::Answer on_windows = testing::ask(windows, q);
      ASSERT_TRUE(testing::same(want, on_windows)) << where << ": wanted " << testing::describe(want) << ", got "
                                                   << testing::describe(on_windows) << " on windows";
    }
    EXPECT_EQ(windows.over_budget(), whole.lattice().over_budget) << name;
    EXPECT_EQ(forced.over_budget(), whole.lattice().over_budget) << name;
    for (WindowRouter* done : {&forced, &windows}) {
      RouterNGBuilder to = testing::random_scene(seed, 2, 10);
      std::move(*done).return_inputs(to);
      EXPECT_TRUE(to.blocks.empty() && to.seeds.empty() && to.points.empty()) << name;
    }
  }
  EXPECT_GT(window_legs, 0u) << "windows served before the fallback";
}

// The whole lattice is seldom built where the widest window (513 cells a
// side) covers under half of it: not on a small lattice, but on a large
// one or a long strip, and on one at the ends of the coordinates without
// overflow; an empty one never.
TEST(WindowRouter, TheWholeLatticeIsSeldomBuiltWhereTheWidestWindowCoversUnderHalf) {
  constexpr std::int64_t far = std::int64_t{1} << 33;
  const struct {
    std::int64_t width, height;
    bool seldom;
  } cases[] = {
      {0, 0, false},     {416, 416, false},    {513, 513, false}, {700, 700, false}, {730, 730, true},
      {816, 816, true},  {1616, 1616, true},   {900, 300, false}, {100000, 300, true}, {far, far, true},
      {-5, 1000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(whole_lattice_seldom(c.width, c.height), c.seldom) << c.width << " x " << c.height;
  // Blocks tell by the box they span together.
  EXPECT_FALSE(whole_lattice_seldom(std::span<const Block>{}));
  const Block apart[] = {{0, 0, 7, 7}, {808, 808, 815, 815}};
  EXPECT_TRUE(whole_lattice_seldom(apart));
  EXPECT_FALSE(whole_lattice_seldom(std::span(apart, 1)));
  const Block near[] = {{0, 0, 7, 7}, {400, 400, 415, 415}};
  EXPECT_FALSE(whole_lattice_seldom(near));
}

}  // namespace
}  // namespace quernel::router
