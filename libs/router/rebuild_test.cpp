#include <algorithm>
#include <cstdint>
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
  for (int round = 0; round < 200; ++round) {
    Spans spans;
    for (int i = std::uniform_int_distribution<int>(0, 7)(rng); i > 0; --i) {
      const int lo = std::uniform_int_distribution<int>(-6, 6)(rng);
      spans.push_back({Cost{std::uniform_int_distribution<int>(0, 9)(rng)}, lo,
                       lo + std::uniform_int_distribution<int>(0, 6)(rng)});
    }
    std::vector<std::int32_t> bounds;
    for (const ChannelSpan& s : spans) bounds.insert(bounds.end(), {s.lo, s.hi});
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    Spans expected;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
      std::int64_t sum = 0;
      bool covered = false;
      for (const ChannelSpan& s : spans) {
        if (s.lo <= bounds[i] && bounds[i + 1] <= s.hi) {
          sum += s.cost.raw;
          covered = true;
        }
      }
      if (covered) expected.push_back({Cost{sum}, bounds[i], bounds[i + 1]});
    }
    EXPECT_EQ(merge_spans(spans), expected) << "round " << round;
  }
}

TEST(RouterMerge, CuttingPiecesEqualsMergingWithPoints) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    Spans spans;
    const int count = std::uniform_int_distribution<int>(0, 6)(rng);
    for (int i = 0; i < count; ++i) {
      const int lo = std::uniform_int_distribution<int>(-10, 10)(rng);
      spans.push_back({Cost{std::uniform_int_distribution<int>(0, 5)(rng)}, lo,
                       lo + std::uniform_int_distribution<int>(1, 8)(rng)});
    }
    std::vector<std::int32_t> cuts;
    for (int i = std::uniform_int_distribution<int>(0, 6)(rng); i > 0; --i) {
      cuts.push_back(std::uniform_int_distribution<int>(-12, 20)(rng));
    }
    std::sort(cuts.begin(), cuts.end());
    const Spans pieces = merge_spans(spans);
    Spans with_points = pieces;
    for (const std::int32_t c : cuts) with_points.push_back({Cost{0}, c, c});
    EXPECT_EQ(cut_pieces(pieces, cuts), merge_spans(with_points)) << "round " << round;
  }
}

// A router whose channels are given directly, rebuilt once.
RouterNG rebuilt(ChannelMap h, ChannelMap v) {
  RouterNG r;
  r.hchannels = std::move(h);
  r.vchannels = std::move(v);
  r.dirty = true;
  r.update();
  return r;
}

struct ContactCase {
  const char* what;
  ChannelMap h;
  ChannelMap v;
  Points nodes;
  std::size_t edges;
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
    ci_stats::reset();
    const RouterNG r = rebuilt(c.h, c.v);
    EXPECT_EQ(r.node_set, c.nodes) << c.what;
    EXPECT_EQ(r.graph.points, c.nodes) << c.what;
    EXPECT_EQ(r.graph.edge_count(), c.edges) << c.what;
    EXPECT_EQ(ci_stats::CALLS.load(), 1u) << c.what;
    EXPECT_EQ(ci_stats::INTERSECTIONS.load(), c.hits) << c.what;
    EXPECT_EQ(ci_stats::INNER_ITERS.load(), c.hits) << c.what;
    EXPECT_FALSE(r.dirty);
  }
}

TEST(RouterRebuild, CutPiecesKeepTheirCostsAndBecomeEdges) {
  const RouterNG r = rebuilt({{0, {{A, -10, 10}}}}, {{0, {{B, -10, 10}}}});
  EXPECT_EQ(r.hchannels.at(0), (Spans{{A, -10, 0}, {A, 0, 10}}));
  EXPECT_EQ(r.vchannels.at(0), (Spans{{B, -10, 0}, {B, 0, 10}}));
  // Rows first, then columns, each piece in order.
  ASSERT_EQ(r.graph.edge_count(), 4u);
  const auto ends = [&](std::size_t e) {
    return std::pair(r.graph.points[r.graph.edges[e].a], r.graph.points[r.graph.edges[e].b]);
  };
  EXPECT_EQ(ends(0), std::pair(point(-10, 0), point(0, 0)));
  EXPECT_EQ(ends(1), std::pair(point(0, 0), point(10, 0)));
  EXPECT_EQ(ends(2), std::pair(point(0, -10), point(0, 0)));
  EXPECT_EQ(ends(3), std::pair(point(0, 0), point(0, 10)));
  EXPECT_EQ(r.graph.edges[1].weight, A);
  EXPECT_EQ(r.graph.edges[3].weight, B);
  // The centre node has an edge in every direction.
  const std::uint32_t centre = *r.node_map.find(point(0, 0));
  EXPECT_EQ(r.graph.edge_towards(centre, Direction::Left), 0u);
  EXPECT_EQ(r.graph.edge_towards(centre, Direction::Right), 1u);
  EXPECT_EQ(r.graph.edge_towards(centre, Direction::Up), 2u);
  EXPECT_EQ(r.graph.edge_towards(centre, Direction::Down), 3u);
}

TEST(RouterRebuild, StatisticsLineCountsOneBuild) {
  ci_stats::reset();
  rebuilt({{0, {{A, -10, 10}}}}, {{0, {{B, -10, 10}}}});
  EXPECT_EQ(ci_stats::line("cross"),
            "[cross] collect_intersections calls=1 events=3 scans(V)=1 inner_iters=1 intersections=1 "
            "(waste = inner_iters/intersections = 1.0x)");

  ci_stats::reset();
  rebuilt({{0, {{A, 0, 10}}}, {5, {{A, 0, 10}}}}, {});
  EXPECT_EQ(ci_stats::line("parallel"),
            "[parallel] collect_intersections calls=1 events=4 scans(V)=0 inner_iters=0 intersections=0 "
            "(waste = inner_iters/intersections = 0.0x)");

  ci_stats::reset();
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
  const std::uint64_t calls = ci_stats::CALLS.load();
  const Fingerprint before = router.fingerprint();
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
    dirty_at_exit.emplace_back(std::string(s.name), router_.dirty);
  }
  trace::RecordingSubscriber rec;
  std::vector<std::pair<std::string, bool>> dirty_at_exit;

 private:
  const RouterNG& router_;
};

TEST(RouterRebuild, OpensNestedInfoSpans) {
  RouterNG r;
  r.hchannels = {{0, {{A, -10, 10}}}, {4, {{A, 20, 30}}}};
  r.vchannels = {{0, {{B, -10, 10}}}};
  DirtyWatch watch(r);
  {
    trace::ScopedSubscriber on(watch);
    r.update();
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
  EXPECT_EQ(watch.dirty_at_exit[6], std::pair(std::string("rebuild_graph"), true));
  EXPECT_EQ(watch.dirty_at_exit[7], std::pair(std::string("router_rebuild"), false));
}

// What every rebuilt lattice satisfies, on scattered scenes.
TEST(RouterRebuild, LatticeInvariantsHoldOnScatteredScenes) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const ClosedRouter router = std::move(testing::random_scene(seed, 12, 40)).build_closed();
    const RouterNG& r = router.lattice();
    std::vector<Point> ends;
    std::size_t pieces = 0;
    const auto check_line = [&](const Spans& list, auto&& end_point) {
      for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_LT(list[i].lo, list[i].hi) << seed;
        if (i > 0) {
          EXPECT_LE(list[i - 1].hi, list[i].lo) << seed;
        }
        ends.push_back(end_point(list[i].lo));
        ends.push_back(end_point(list[i].hi));
        ++pieces;
      }
    };
    for (const auto& [y, list] : r.hchannels) check_line(list, [y](std::int32_t x) { return point(x, y); });
    for (const auto& [x, list] : r.vchannels) check_line(list, [x](std::int32_t y) { return point(x, y); });
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    EXPECT_EQ(r.node_set, ends) << seed;
    EXPECT_EQ(r.graph.points, ends) << seed;
    EXPECT_EQ(r.graph.edge_count(), pieces) << seed;
    for (std::uint32_t n = 0; n < r.graph.node_count(); ++n) {
      EXPECT_EQ(r.node_map.find(r.graph.points[n]), n) << seed;
      for (const Direction d : {Direction::Up, Direction::Down, Direction::Right, Direction::Left}) {
        const std::uint32_t e = r.graph.edge_towards(n, d);
        if (e == NO_EDGE) continue;
        const Point here = r.graph.points[n];
        const Point there = r.graph.points[r.graph.other_end(e, n)];
        const bool placed = (d == Direction::Right && there.x > here.x && there.y == here.y) ||
                            (d == Direction::Left && there.x < here.x && there.y == here.y) ||
                            (d == Direction::Down && there.y > here.y && there.x == here.x) ||
                            (d == Direction::Up && there.y < here.y && there.x == here.x);
        EXPECT_TRUE(placed) << seed;
      }
    }
    // Every crossing of a row piece and a column piece is a node.
    for (const auto& [y, rows] : r.hchannels) {
      for (const auto& [x, cols] : r.vchannels) {
        const bool on_row = std::any_of(rows.begin(), rows.end(), [x](const ChannelSpan& s) { return s.lo <= x && x <= s.hi; });
        const bool on_col = std::any_of(cols.begin(), cols.end(), [y](const ChannelSpan& s) { return s.lo <= y && y <= s.hi; });
        if (on_row && on_col) {
          EXPECT_TRUE(r.node_map.find(point(x, y)).has_value()) << seed;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quernel::router
