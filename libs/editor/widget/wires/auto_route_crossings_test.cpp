#include "editor/widget/wires/auto_route_crossings.h"

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/widget/wires/testing/route_print.h"

namespace quernel::editor::widget {
namespace {

using doc::GridPoint;
using doc::RouteId;
using presentation::Crossing;
using presentation::Orientation;
using presentation::RouteGeometry;
using Lists = std::vector<std::vector<Crossing>>;
using Hs = std::vector<HorizontalSegment>;
using Vs = std::vector<VerticalSegment>;

constexpr Orientation H = Orientation::Horizontal;
constexpr Orientation V = Orientation::Vertical;

// Every horizontal against every vertical, sites in an ordered map: the rule
// written out plainly. Segments outside the contract are left out.
Lists reference(const Hs& hs, const Vs& vs, std::size_t count) {
  std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::set<std::uint64_t>, std::set<std::uint64_t>>> sites;
  for (const HorizontalSegment& h : hs) {
    if (!(h.x_from < h.x_to) || h.route >= count) continue;
    for (const VerticalSegment& v : vs) {
      if (!(v.y_from < v.y_to) || v.route >= count) continue;
      if (h.x_from < v.x && v.x < h.x_to && v.y_from < h.y && h.y < v.y_to && h.route != v.route) {
        auto& site = sites[{v.x, h.y}];
        site.first.insert(h.route);
        site.second.insert(v.route);
      }
    }
  }
  Lists out(count);
  for (const auto& [at, site] : sites) {
    const GridPoint pos{at.first, at.second};
    const auto& [horizontal, vertical] = site;
    if (horizontal.size() == 1 && vertical.size() == 1 && *horizontal.begin() > *vertical.begin()) {
      out[*horizontal.begin()].push_back({pos, H});
    } else {
      for (const std::uint64_t r : vertical) out[r].push_back({pos, V});
    }
  }
  return out;
}

TEST(ComputeCrossings, TheHopRule) {
  const struct {
    const char* what;
    Hs hs;
    Vs vs;
    std::size_t count;
    Lists out;
  } cases[] = {
      {"a T-junction", {{0, 10, 0, 20}}, {{1, 10, 10, 20}}, 2, {{}, {}}},
      {"a shared corner", {{0, 10, 0, 10}}, {{1, 10, 10, 20}}, 2, {{}, {}}},
      {"the later vertical hops", {{0, 10, 0, 20}}, {{1, 10, 0, 20}}, 2, {{}, {{{10, 10}, V}}}},
      {"the later horizontal hops", {{1, 10, 0, 20}}, {{0, 10, 0, 20}}, 2, {{}, {{{10, 10}, H}}}},
      {"three at one point: the verticals hop", {{1, 10, 0, 20}}, {{0, 10, 0, 20}, {2, 10, 0, 20}}, 3,
       {{{{10, 10}, V}}, {}, {{{10, 10}, V}}}},
      {"two horizontals on one line over a vertical", {{1, 10, 0, 20}, {2, 10, 5, 30}}, {{0, 10, 0, 20}}, 3,
       {{{{10, 10}, V}}, {}, {}}},
      {"a wire never crosses itself", {{0, 10, 0, 20}}, {{0, 10, 0, 20}}, 1, {{}}},
      {"lists for routes without segments", {}, {}, 3, {{}, {}, {}}},
      {"no routes", {}, {}, 0, {}},
      {"ordered by x, then y", {{0, 5, 0, 40}, {0, 15, 0, 40}}, {{1, 30, 0, 20}, {1, 10, 0, 20}}, 2,
       {{}, {{{10, 5}, V}, {{10, 15}, V}, {{30, 5}, V}, {{30, 15}, V}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compute_crossings(c.hs, c.vs, c.count), c.out) << c.what;
    EXPECT_EQ(reference(c.hs, c.vs, c.count), c.out) << c.what;
  }
}

TEST(ComputeCrossings, SkipsSegmentsOutsideTheContract) {
  const Hs good_h{{1, 10, 0, 20}};
  const Vs good_v{{0, 10, 0, 20}};
  const Lists expected{{}, {{{10, 10}, H}}};
  constexpr std::uint64_t far = std::numeric_limits<std::uint64_t>::max();
  Hs hs = good_h;
  hs.push_back({0, 12, 20, 0});   // ends reversed
  hs.push_back({0, 12, 5, 5});    // no length
  hs.push_back({2, 14, 0, 20});   // ordinal at the count
  hs.push_back({far, 16, 0, 20});
  Vs vs = good_v;
  vs.push_back({1, 5, 20, 0});
  vs.push_back({1, 6, 3, 3});
  vs.push_back({2, 7, 0, 20});
  vs.push_back({far, 8, 0, 20});
  EXPECT_EQ(compute_crossings(hs, vs, 2), expected);
}

TEST(ComputeCrossings, AgreesWithComparingEveryPair) {
  // Few lines and few routes, so that segments overlap, share lines and
  // meet three or more at a point; some segments break the contract.
  std::size_t horizontal_hops = 0;
  std::size_t vertical_hops = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    const std::size_t count = static_cast<std::size_t>(in(1, 6));
    Hs hs;
    Vs vs;
    for (int i = 0, n = in(0, 40); i < n; ++i) {
      const int a = in(-10, 10), b = in(-10, 10);
      const auto route = static_cast<std::uint64_t>(in(0, static_cast<int>(count)));  // sometimes one too far
      if (i % 2 == 0) {
        hs.push_back({route, in(-10, 10), i % 7 == 0 ? b : std::min(a, b), i % 7 == 0 ? a : std::max(a, b)});
      } else {
        vs.push_back({route, in(-10, 10), i % 7 == 0 ? b : std::min(a, b), i % 7 == 0 ? a : std::max(a, b)});
      }
    }
    const Lists got = compute_crossings(hs, vs, count);
    ASSERT_EQ(got, reference(hs, vs, count)) << "seed " << seed;
    for (const auto& list : got) {
      for (const Crossing& c : list) ++(c.orientation == H ? horizontal_hops : vertical_hops);
    }
  }
  // The scatter does exercise both kinds of hop.
  EXPECT_GT(horizontal_hops, 20u);
  EXPECT_GT(vertical_hops, 20u);
}

TEST(ComputeCrossings, AgreesWithComparingEveryPairWhereManyWiresShareLines) {
  // Many wires on a handful of rows and columns, as wires fanned out
  // between two pins lie: sites where dozens of horizontals meet dozens of
  // verticals, one wire's segments overlapping on a line, and lone pairs.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    const auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    const std::size_t count = static_cast<std::size_t>(in(1, 60));
    const int lines = in(1, 6);
    Hs hs;
    Vs vs;
    for (int i = 0, n = in(0, 300); i < n; ++i) {
      const int a = in(-12, 12), b = in(-12, 12);
      const auto route = static_cast<std::uint64_t>(in(0, static_cast<int>(count) - 1));
      const int line = 4 * in(-lines, lines) + in(0, 1);
      if (rng() % 2 == 0) {
        hs.push_back({route, line, std::min(a, b), std::max(a, b)});
      } else {
        vs.push_back({route, line, std::min(a, b), std::max(a, b)});
      }
    }
    ASSERT_EQ(compute_crossings(hs, vs, count), reference(hs, vs, count)) << "seed " << seed;
  }
}

TEST(RecomputeRouteCrossings, ListsEqualThoseOfEverySegmentWhateverWiresHaveEdges) {
  // Scopes of zero to three listed wires, some without geometry or edges,
  // one wire crossing itself many times: the lists equal those computed
  // over every segment.
  std::mt19937 rng(43);
  const auto cell = [&] { return static_cast<std::int32_t>(rng() % 30); };
  for (int trial = 0; trial < 300; ++trial) {
    std::unordered_map<RouteId, RouteGeometry> geometry;
    std::vector<RouteId> listed;
    for (std::uint32_t id = 1, n = static_cast<std::uint32_t>(rng() % 4); id <= n; ++id) {
      listed.push_back(RouteId{id});
      switch (rng() % 4) {
        case 0:
          break;  // no geometry
        case 1:
          geometry[RouteId{id}];  // no edges
          break;
        default: {
          std::vector<GridPoint> cells{{cell(), cell()}};
          for (int k = static_cast<int>(rng() % 12); k > 0; --k) {
            const GridPoint last = cells.back();
            cells.push_back(k % 2 == 0 ? GridPoint{cell(), last.y} : GridPoint{last.x, cell()});
          }
          geometry[RouteId{id}] = RouteGeometry::through(cells);
        }
      }
    }
    const RouteSegments segments = route_segments(listed, geometry);
    EXPECT_EQ(route_crossing_lists(listed, geometry),
              compute_crossings(segments.horizontals, segments.verticals, listed.size()))
        << "trial " << trial;
  }
}

TEST(RecomputeRouteCrossings, ListPositionIsTheOrdinal) {
  std::unordered_map<RouteId, RouteGeometry> geometry;
  // r5 runs across, r9 down through it; r7 is listed but has no geometry.
  const std::vector<GridPoint> across{{0, 10}, {20, 10}, {20, 11}};  // with a short drop
  geometry[RouteId{5}] = RouteGeometry::through(across);
  geometry[RouteId{9}] = RouteGeometry::through(std::vector<GridPoint>{{10, 0}, {10, 20}});
  // Zero-length and slanted edges add nothing.
  geometry[RouteId{9}].edges.insert_value({{10, 20}, {10, 20}});
  geometry[RouteId{9}].edges.insert_value({{10, 20}, {14, 24}});
  geometry[RouteId{5}].crossings.push_back({{99, 99}, V});
  // r3 is not listed: its stale crossings stay.
  geometry[RouteId{3}] = RouteGeometry::through(std::vector<GridPoint>{{0, 5}, {0, 15}});
  geometry[RouteId{3}].crossings.push_back({{1, 1}, H});

  const std::vector<RouteId> listed{RouteId{5}, RouteId{7}, RouteId{9}};
  recompute_route_crossings(listed, geometry);
  EXPECT_TRUE(geometry[RouteId{5}].crossings.empty());
  EXPECT_EQ(geometry[RouteId{9}].crossings, (std::vector<Crossing>{{{10, 10}, V}}));
  EXPECT_EQ(geometry[RouteId{3}].crossings, (std::vector<Crossing>{{{1, 1}, H}}));
  EXPECT_FALSE(geometry.contains(RouteId{7}));

  // Listed the other way round, the horizontal wire is the later one.
  const std::vector<RouteId> reversed{RouteId{9}, RouteId{7}, RouteId{5}};
  recompute_route_crossings(reversed, geometry);
  EXPECT_EQ(geometry[RouteId{5}].crossings, (std::vector<Crossing>{{{10, 10}, H}}));
  EXPECT_TRUE(geometry[RouteId{9}].crossings.empty());
}

}  // namespace
}  // namespace quernel::editor::widget
