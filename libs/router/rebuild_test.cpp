/*
 * Tests for merging channel spans into pieces and for rebuilding the lattice graph from those
 * pieces. The merge is checked on hand-picked cases and against a brute-force reading of its
 * definition. The rebuild tests set a router's channel maps directly through `rebuilt`, then check
 * the node set, the edges, the `ci_stats` counters, the trace spans and the `dirty` flag. The
 * `ci_stats` counters keep counting across builds, so each check resets them first. The last test
 * builds random scenes and compares every lattice with nodes and edges worked out from its merged
 * channels.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/ci_stats.h"
#include "router/merge.h"
#include "router/router_ng.h"
#include "router/testing/printing.h"
#include "router/testing/scenes.h"
#include "trace/recording_subscriber.h"
#include "trace/trace.h"

namespace quernel::router {
namespace {

using Spans = std::vector<ChannelSpan>;
using Points = std::vector<Point>;

// Two costs far apart, so a piece's sum shows which spans covered it: 6 is two A spans, 103 is an
// A and a B.
constexpr Cost A{3};
constexpr Cost B{100};

TEST(RouterMerge, PiecesCarryTheSumOfTheSpansCoveringThem) {
  struct Case {
    const char* what;
    Spans spans;
    Spans pieces;
  } cases[] = {
      {"identical spans add up", {{A, 0, 10}, {A, 0, 10}}, {{Cost{6}, 0, 10}}},
      {"touching spans stay two", {{A, 0, 5}, {B, 5, 10}}, {{A, 0, 5}, {B, 5, 10}}},
      {"overlap", {{B, 5, 15}, {A, 0, 10}}, {{A, 0, 5}, {Cost{103}, 5, 10}, {B, 10, 15}}},
      {"a gap gives no piece", {{A, 0, 5}, {B, 8, 10}}, {{A, 0, 5}, {B, 8, 10}}},
      {"equal neighbours are not joined", {{A, 0, 5}, {A, 5, 10}}, {{A, 0, 5}, {A, 5, 10}}},
      {"a point cuts", {{A, 0, 10}, {Cost{0}, 4, 4}}, {{A, 0, 4}, {A, 4, 10}}},
      {"a point alone gives nothing", {{Cost{0}, 4, 4}}, {}},
      {"nested", {{A, 0, 20}, {B, 5, 6}}, {{A, 0, 5}, {Cost{103}, 5, 6}, {A, 6, 20}}},
  };
  for (const Case& c : cases) EXPECT_EQ(merge_spans(c.spans), c.pieces) << c.what;

  ChannelMap map{{3, {{Cost{0}, 4, 4}}}, {7, {{A, 0, 2}, {A, 0, 2}}}};
  merge_channel_map(map);
  EXPECT_EQ(map, (ChannelMap{{7, {{Cost{6}, 0, 2}}}}));
}

// Against the definition: every span end is a piece boundary, and each
// stretch between neighbouring boundaries that some span covers is a piece
// carrying the sum of the costs of the spans covering it.
TEST(RouterMerge, MatchesTheDefinitionOnScatteredSpans) {
  std::mt19937 rng(3);
  // The fixed seed makes all 200 rounds repeat from run to run.
  for (int round = 0; round < 200; ++round) {
    Spans spans;
    // Zero to seven spans, each 0 to 6 long, over a small range. This gives many overlaps,
    // touching ends and zero-length spans, which only add boundaries.
    for (int i = std::uniform_int_distribution<int>(0, 7)(rng); i > 0; --i) {
      const int lo = std::uniform_int_distribution<int>(-6, 6)(rng);
      spans.push_back({Cost{std::uniform_int_distribution<int>(0, 9)(rng)}, lo,
                       lo + std::uniform_int_distribution<int>(0, 6)(rng)});
    }
    // The boundaries are the distinct span ends, sorted.
    std::vector<std::int32_t> bounds;
    for (const ChannelSpan& s : spans) bounds.insert(bounds.end(), {s.lo, s.hi});
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    Spans expected;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
      std::int64_t sum = 0;
      bool covered = false;
      for (const ChannelSpan& s : spans) {
        // A span covers the stretch only if it holds both of its ends. For the spans {A,0,10} and
        // {0,4,4}, the bounds are 0, 4 and 10. Only the first span covers 0..4 and 4..10, so each
        // piece costs 3.
        if (s.lo <= bounds[i] && bounds[i + 1] <= s.hi) {
          sum += s.cost.raw;
          covered = true;
        }
      }
      // A stretch in a gap between spans is covered by nothing and yields no piece.
      if (covered) expected.push_back({Cost{sum}, bounds[i], bounds[i + 1]});
    }
    EXPECT_EQ(merge_spans(spans), expected) << "round " << round;
  }
}

// A router whose channels are given directly, rebuilt once.
RouterNG rebuilt(ChannelMap h, ChannelMap v) {
  RouterNG r;
  r.hchannels = std::move(h);
  r.vchannels = std::move(v);
  // `update` returns at once unless `dirty` is set, so the flag must be raised for the maps to be
  // built.
  r.dirty = true;
  r.update();
  return r;
}

struct ContactCase {
  const char* what;
  ChannelMap h;
  ChannelMap v;
  // The expected node points in ascending order, as `node_set` holds them.
  Points nodes;
  std::size_t edges;
  // For "column pieces meeting on a row", the two column pieces meet at (0,0) on the row piece.
  // Each of them hits the row there, which gives 2 hits. The row is cut at x 0, so there are 2 row
  // edges plus 2 column edges, 4 in all.
  std::uint64_t hits;  // crossing hits counted
};

TEST(RouterRebuild, CrossingsCornersAndContactsAllBecomeNodes) {
  const ContactCase cases[] = {
      {"cross",
       {{0, {{A, -10, 10}}}},
       {{0, {{B, -10, 10}}}},
       {point(-10, 0), point(0, -10), point(0, 0), point(0, 10), point(10, 0)},
       4,
       1},
      {"row ends on a column",
       {{0, {{A, -10, 0}}}},
       {{0, {{B, -10, 10}}}},
       {point(-10, 0), point(0, -10), point(0, 0), point(0, 10)},
       3,
       1},
      {"column ends on a row",
       {{0, {{A, 0, 10}}}},
       {{5, {{B, 0, 10}}}},
       {point(0, 0), point(5, 0), point(5, 10), point(10, 0)},
       3,
       1},
      {"corner", {{0, {{A, 0, 10}}}}, {{10, {{B, 0, 10}}}}, {point(0, 0), point(10, 0), point(10, 10)}, 2, 1},
      {"parallel rows", {{0, {{A, 0, 10}}}, {5, {{A, 0, 10}}}}, {}, {point(0, 0), point(0, 5), point(10, 0), point(10, 5)}, 2, 0},
      {"column pieces meeting on a row",
       {{0, {{A, -5, 5}}}},
       {{0, {{A, -10, 0}, {B, 0, 10}}}},
       {point(-5, 0), point(0, -10), point(0, 0), point(0, 10), point(5, 0)},
       4,
       2},
      {"no channels", {}, {}, {}, 0, 0},
  };
  for (const ContactCase& c : cases) {
    // The counters are process-wide, so without a reset they would include the builds of earlier
    // cases.
    ci_stats::reset();
    const RouterNG r = rebuilt(c.h, c.v);
    EXPECT_EQ(r.node_set(), c.nodes) << c.what;
    EXPECT_EQ(r.graph.points, c.nodes) << c.what;
    EXPECT_EQ(r.graph.edge_count(), c.edges) << c.what;
    // Each rebuild makes exactly one `collect_intersections` call, whatever the channels.
    EXPECT_EQ(ci_stats::CALLS.load(), 1u) << c.what;
    EXPECT_EQ(ci_stats::INTERSECTIONS.load(), c.hits) << c.what;
    // In every case here, each inner iteration finds a crossing, so the counts match.
    EXPECT_EQ(ci_stats::INNER_ITERS.load(), c.hits) << c.what;
    EXPECT_FALSE(r.dirty);
  }
}

TEST(RouterRebuild, CutPiecesKeepTheirCostsAndBecomeEdges) {
  const RouterNG r = rebuilt({{0, {{A, -10, 10}}}}, {{0, {{B, -10, 10}}}});
  // The channels stay whole; the lattice cuts them where they cross.
  EXPECT_EQ(r.hchannels.at(0), (Spans{{A, -10, 10}}));
  EXPECT_EQ(r.vchannels.at(0), (Spans{{B, -10, 10}}));
  ASSERT_EQ(r.graph.edge_count(), 4u);
  // The single row's edges, as spans: the channel from -10 to 10 is cut at the crossing at x 0.
  EXPECT_EQ(testing::row_edges(r, 0), (Spans{{A, -10, 0}, {A, 0, 10}}));
  EXPECT_EQ(testing::column_edges(r, 0), (Spans{{B, -10, 0}, {B, 0, 10}}));
  // The centre node has an edge in every direction, each end holding its weight.
  const std::uint32_t centre = *r.node_of(point(0, 0));
  const struct {
    Direction d;
    Point there;
    Cost weight;
  } arms[] = {{Direction::Left, point(-10, 0), A},
              {Direction::Right, point(10, 0), A},
              {Direction::Up, point(0, -10), B},
              {Direction::Down, point(0, 10), B}};
  for (const auto& arm : arms) {
    const std::uint32_t there = *r.node_of(arm.there);
    EXPECT_EQ(r.graph.neighbour(centre, arm.d), there) << direction_name(arm.d);
    EXPECT_EQ(r.graph.neighbour(there, opposite(arm.d)), centre) << direction_name(arm.d);
    EXPECT_EQ(r.graph.weight(centre, arm.d), arm.weight) << direction_name(arm.d);
    EXPECT_EQ(r.graph.weight(there, opposite(arm.d)), arm.weight) << direction_name(arm.d);
    // Each arm runs 10 cells, for example from (0,0) to (-10,0).
    EXPECT_EQ(r.graph.cells(centre, arm.d), 10u) << direction_name(arm.d);
  }
}

TEST(RouterRebuild, StatisticsLineCountsOneBuild) {
  ci_stats::reset();
  rebuilt({{0, {{A, -10, 10}}}}, {{0, {{B, -10, 10}}}});
  EXPECT_EQ(ci_stats::line("cross"),
            "[cross] collect_intersections calls=1 events=3 scans(V)=1 inner_iters=1 intersections=1 "
            "(waste = inner_iters/intersections = 1.0x)");

  ci_stats::reset();
  // With no columns, nothing is scanned and nothing crosses.
  rebuilt({{0, {{A, 0, 10}}}, {5, {{A, 0, 10}}}}, {});
  EXPECT_EQ(ci_stats::line("parallel"),
            "[parallel] collect_intersections calls=1 events=4 scans(V)=0 inner_iters=0 intersections=0 "
            "(waste = inner_iters/intersections = 0.0x)");

  ci_stats::reset();
  // With zero intersections, the ratio prints as 0.0x.
  EXPECT_EQ(ci_stats::line(""),
            "[] collect_intersections calls=0 events=0 scans(V)=0 inner_iters=0 intersections=0 "
            "(waste = inner_iters/intersections = 0.0x)");

  // The dump is the line on standard error.
  ::testing::internal::CaptureStderr();
  ci_stats::dump("again");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[again] collect_intersections calls=0 events=0 scans(V)=0 inner_iters=0 intersections=0 "
            "(waste = inner_iters/intersections = 0.0x)\n");

  // A built router's update does nothing and counts nothing.
  RouterNGBuilder b;
  b.add_block(0, 0, 4, 4);
  ClosedRouter router = std::move(b).build_closed();
  // This snapshot is taken after the build, so only what `route_leg` does is measured.
  const std::uint64_t calls = ci_stats::CALLS.load();
  const Fingerprint before = router.fingerprint();
  // The fingerprint is compared before and after the leg, so the leg must leave the lattice
  // unchanged.
  router.route_leg(-2, -2, 6, 6, Direction::None);
  EXPECT_EQ(ci_stats::CALLS.load(), calls);
  EXPECT_EQ(router.fingerprint(), before);
}

// Records the spans and whether the router was still dirty as each closed.
class DirtyWatch final : public trace::Subscriber {
 public:
  explicit DirtyWatch(const RouterNG& router) : router_(router) {}
  void on_event(const trace::Event& e) override { rec.on_event(e); }
  void on_enter(const trace::SpanInfo& s) override { rec.on_enter(s); }
  void on_exit(const trace::SpanInfo& s) override {
    rec.on_exit(s);
    // The flag is read at the moment each span closes. The watch keeps a reference to the router,
    // so the router must outlive it.
    dirty_at_exit.emplace_back(std::string(s.name), router_.dirty);
  }
  trace::RecordingSubscriber rec;
  std::vector<std::pair<std::string, bool>> dirty_at_exit;

 private:
  const RouterNG& router_;
};

TEST(RouterRebuild, OpensNestedInfoSpans) {
  RouterNG r;
  // Row 0 crosses column 0 at (0,0), while row 4 (x 20..30) meets no column. That gives the 6
  // piece ends plus the one crossing, 7 nodes. The edges are row 0 cut in two, row 4 whole and the
  // column cut in two, 5 in all.
  r.hchannels = {{0, {{A, -10, 10}}}, {4, {{A, 20, 30}}}};
  r.vchannels = {{0, {{B, -10, 10}}}};
  DirtyWatch watch(r);
  {
    trace::ScopedSubscriber on(watch);
    r.update();
    // `dirty` is false by now, so this call returns before opening any span.
    r.update();  // nothing left to do: no spans
  }
  EXPECT_EQ(watch.rec.lines(), (std::vector<std::string>{
                                   "enter INFO quernel_router router_rebuild",
                                   "enter INFO quernel_router normalize h=2 v=1",
                                   "exit INFO quernel_router normalize",
                                   "enter INFO quernel_router intersections",
                                   "exit INFO quernel_router intersections",
                                   "enter INFO quernel_router resegment nodes=1",
                                   "exit INFO quernel_router resegment",
                                   "enter INFO quernel_router endpoints",
                                   "exit INFO quernel_router endpoints",
                                   "enter INFO quernel_router rebuild_graph nodes=7",
                                   "enter INFO quernel_router add_nodes",
                                   "exit INFO quernel_router add_nodes",
                                   "enter INFO quernel_router add_edges edges=5",
                                   "exit INFO quernel_router add_edges",
                                   "exit INFO quernel_router rebuild_graph",
                                   "exit INFO quernel_router router_rebuild",
                               }));
  // Clean once the graph is built, before the whole rebuild closes.
  ASSERT_EQ(watch.dirty_at_exit.size(), 8u);
  // The spans close in the order of the list above. `rebuild_graph` (the seventh to close) closes
  // inside `build_graph`, before `update` clears `dirty`. `router_rebuild` closes last, after the
  // flag is cleared.
  EXPECT_EQ(watch.dirty_at_exit[6], std::pair(std::string("rebuild_graph"), true));
  EXPECT_EQ(watch.dirty_at_exit[7], std::pair(std::string("router_rebuild"), false));
}

// What every rebuilt lattice satisfies, on scattered scenes: checked
// against the definition by brute force over the merged channels. The
// last scenes hold a block far off, whose lines lie too far apart to be
// counted into place and are sorted.
TEST(RouterRebuild, LatticeInvariantsHoldOnScatteredScenes) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    RouterNGBuilder scene = testing::random_scene(seed, 12, 40);
    // Seeds 9 and 10 only.
    if (seed > 8) scene.add_block(100'000'000, 3, 100'000'004, 9);
    const ClosedRouter router = std::move(scene).build_closed();
    const RouterNG& r = router.lattice();
    // The channels are merged: per line, pieces ascending and disjoint but
    // for shared ends.
    const auto check_line = [&](const Spans& list) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        // Pieces have positive length: a zero-length span never survives as a piece.
        EXPECT_LT(list[i].lo, list[i].hi) << seed;
        if (i > 0) {
          // Neighbouring pieces may share an end but never overlap.
          EXPECT_LE(list[i - 1].hi, list[i].lo) << seed;
        }
      }
    };
    for (const auto& [y, list] : r.hchannels) check_line(list);
    for (const auto& [x, list] : r.vchannels) check_line(list);
    // The nodes: every piece end and every point where a row piece and a
    // column piece meet.
    std::vector<Point> nodes;
    for (const auto& [y, list] : r.hchannels) {
      for (const ChannelSpan& p : list) nodes.insert(nodes.end(), {point(p.lo, y), point(p.hi, y)});
    }
    for (const auto& [x, list] : r.vchannels) {
      for (const ChannelSpan& p : list) nodes.insert(nodes.end(), {point(x, p.lo), point(x, p.hi)});
    }
    for (const auto& [y, rows] : r.hchannels) {
      for (const auto& [x, cols] : r.vchannels) {
        // The test is inclusive at both ends, so corners and ends touching the other line count as
        // nodes too.
        const bool on_row = std::any_of(rows.begin(), rows.end(), [x](const ChannelSpan& s) { return s.lo <= x && x <= s.hi; });
        const bool on_col = std::any_of(cols.begin(), cols.end(), [y](const ChannelSpan& s) { return s.lo <= y && y <= s.hi; });
        if (on_row && on_col) nodes.push_back(point(x, y));
      }
    }
    std::sort(nodes.begin(), nodes.end());
    // A crossing at a piece end is listed twice, and only once it is sorted and made unique does
    // it compare with `node_set`.
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    ASSERT_EQ(r.node_set(), nodes) << seed;
    // `node_of` must invert `graph.points`, with the index of a point as its node.
    for (std::uint32_t n = 0; n < r.graph.node_count(); ++n) EXPECT_EQ(r.node_of(r.graph.points[n]), n) << seed;
    // The edges: each piece cut at every node on it, carrying its cost.
    const auto cut = [&](const Spans& list, auto&& on_line) {
      Spans out;
      for (const ChannelSpan& p : list) {
        std::int32_t from = p.lo;
        // Nodes are sorted by x and then by y, so the nodes on one row come in ascending x and
        // those on one column in ascending y.
        for (const Point& q : nodes) {
          const auto [line, along] = on_line(q);
          // The strict `p.lo < along` skips the node at the piece's start, and the inclusive
          // `along <= p.hi` closes the last edge at its end. For a row piece -10..10 with nodes at
          // -10, 0 and 10, this gives the edges -10..0 and 0..10.
          if (line && p.lo < along && along <= p.hi) {
            out.push_back({p.cost, from, along});
            from = along;
          }
        }
      }
      return out;
    };
    std::size_t edges = 0;
    for (const auto& [y, list] : r.hchannels) {
      const Spans expected = cut(list, [y](Point q) { return std::pair(q.y.value == y, q.x.value); });
      EXPECT_EQ(testing::row_edges(r, y), expected) << seed << " row " << y;
      edges += expected.size();
    }
    for (const auto& [x, list] : r.vchannels) {
      const Spans expected = cut(list, [x](Point q) { return std::pair(q.x.value == x, q.y.value); });
      EXPECT_EQ(testing::column_edges(r, x), expected) << seed << " column " << x;
      edges += expected.size();
    }
    // Every edge is counted once, on its own row or column, so the total must match the graph's
    // count.
    EXPECT_EQ(r.graph.edge_count(), edges) << seed;
    // Both ends of an edge agree on it, and its length is the distance
    // between them.
    for (std::uint32_t n = 0; n < r.graph.node_count(); ++n) {
      for (const Direction d : {Direction::Up, Direction::Down, Direction::Right, Direction::Left}) {
        const std::uint32_t m = r.graph.neighbour(n, d);
        // `NO_NODE` means the node has no edge in that direction.
        if (m == NO_NODE) continue;
        EXPECT_EQ(r.graph.neighbour(m, opposite(d)), n) << seed;
        EXPECT_EQ(r.graph.weight(m, opposite(d)), r.graph.weight(n, d)) << seed;
        EXPECT_EQ(r.graph.cells(m, opposite(d)), r.graph.cells(n, d)) << seed;
        const Point a = r.graph.points[n];
        const Point b = r.graph.points[m];
        // Both coordinates are widened before subtracting, so the gap to the far block or any
        // other 32-bit distance cannot overflow.
        const std::int64_t apart = std::abs(std::int64_t{b.x.value} - a.x.value) + std::abs(std::int64_t{b.y.value} - a.y.value);
        EXPECT_EQ(std::int64_t{r.graph.cells(n, d)}, apart) << seed;
      }
    }
  }
}

}  // namespace
}  // namespace quernel::router
