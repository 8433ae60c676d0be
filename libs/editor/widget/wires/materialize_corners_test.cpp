#include "editor/widget/wires/materialize_corners.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <random>

#include <gtest/gtest.h>

#include "editor/widget/wires/testing/route_print.h"
#include "router/testing/printing.h"

namespace quernel::editor::widget {
namespace {

using router::Point;
using router::point;
using Points = std::vector<router::Point>;

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

TEST(CornersOf, CollapsesRepeatsRunsAndSpikes) {
  const struct {
    const char* what;
    Points in;
    Points out;
  } cases[] = {
      {"runs", {point(0, 0), point(1, 0), point(2, 0), point(2, 3), point(5, 3), point(5, 3)},
       {point(0, 0), point(2, 0), point(2, 3), point(5, 3)}},
      {"repeats", {point(0, 0), point(0, 0), point(3, 0), point(3, 0)}, {point(0, 0), point(3, 0)}},
      {"two runs", {point(0, 0), point(1, 0), point(2, 0), point(2, 1), point(2, 2)},
       {point(0, 0), point(2, 0), point(2, 2)}},
      {"spike", {point(0, 0), point(10, 0), point(5, 0)}, {point(0, 0), point(5, 0)}},
      {"nothing", {}, {}},
      {"one point", {point(4, 4)}, {point(4, 4)}},
      // Back exactly to the corner before: the spike ends there, once ...
      {"return at the end", {point(0, 0), point(0, 5), point(3, 5), point(0, 5)}, {point(0, 0), point(0, 5)}},
      // ... and what follows is weighed against that corner: on along the
      // run before the spike, or back along it.
      {"return then on", {point(0, 0), point(0, 5), point(3, 5), point(0, 5), point(0, 9)},
       {point(0, 0), point(0, 9)}},
      {"return then back", {point(0, 0), point(0, 5), point(1, 5), point(0, 5), point(0, 4), point(1, 4)},
       {point(0, 0), point(0, 4), point(1, 4)}},
      // Differences wrap in 32 bits: (-1, 1) and (-2, 2) read as collinear.
      {"wrapping", {point(MIN, 0), point(MAX, 1), point(MAX - 1, 2)}, {point(MIN, 0), point(MAX - 1, 2)}},
  };
  for (const auto& c : cases) {
    const Points once = corners_of(c.in);
    EXPECT_EQ(once, c.out) << c.what;
  }
  // Corners are a fixed point of the reduction.
  const Points corners{point(0, 0), point(2, 0), point(2, 3), point(5, 3)};
  EXPECT_EQ(corners_of(corners), corners);
}

TEST(EdgesOf, NumbersOneEdgePerPairInOrder) {
  const auto edges = edges_of(Points{point(0, 0), point(3, 0), point(3, 4), point(7, 9)});
  std::vector<std::uint64_t> keys;
  std::vector<presentation::RouteEdge> values;
  for (const auto& [key, edge] : edges) {
    keys.push_back(key.value);
    values.push_back(edge);
  }
  EXPECT_EQ(keys, (std::vector<std::uint64_t>{1, 2, 3}));
  // The last pair is slanted: edges_of takes corners as they come.
  EXPECT_EQ(values, (std::vector<presentation::RouteEdge>{{{0, 0}, {3, 0}}, {{3, 0}, {3, 4}}, {{3, 4}, {7, 9}}}));
  // Ends that meet keep one edge of no length, so that the wire stays valid.
  const auto lone = edges_of(Points{point(1, 1)});
  ASSERT_EQ(lone.size(), 1u);
  EXPECT_EQ(lone.begin()->second, (presentation::RouteEdge{{1, 1}, {1, 1}}));
  EXPECT_TRUE(edges_of(Points{}).empty());
}

TEST(CornersOf, InPlaceEqualsBuildingANewListOnRandomWires) {
  // The reduction written out as a new list, corner by corner, against the
  // one done in place, on random walks with repeats, runs and reversals.
  const auto reference = [](const Points& points) {
    Points out;
    const auto collinear = [](Point p, Point l, Point n) {
      return std::int64_t{l.x.value - p.x.value} * (n.y.value - p.y.value) ==
             std::int64_t{l.y.value - p.y.value} * (n.x.value - p.x.value);
    };
    for (const Point& n : points) {
      if (out.empty() || out.size() == 1) {
        if (out.empty() || n != out.back()) out.push_back(n);
      } else if (n == out.back()) {
        continue;
      } else if (collinear(out[out.size() - 2], out.back(), n)) {
        out.back() = n;
        if (out.back() == out[out.size() - 2]) out.pop_back();
      } else {
        out.push_back(n);
      }
    }
    return out;
  };
  std::mt19937 rng(12);
  for (int trial = 0; trial < 2000; ++trial) {
    Points walk;
    Point at = point(static_cast<std::int32_t>(rng() % 5), static_cast<std::int32_t>(rng() % 5));
    for (int k = static_cast<int>(rng() % 14); k > 0; --k) {
      walk.push_back(at);
      const auto step = static_cast<std::int32_t>(rng() % 5) - 2;
      at = rng() % 3 == 0 ? point(at.x.value + step, at.y.value + step)
           : rng() % 2 == 0 ? point(at.x.value + step, at.y.value)
                            : point(at.x.value, at.y.value + step);
    }
    Points in_place = walk;
    keep_corners(in_place);
    EXPECT_EQ(in_place, reference(walk)) << "trial " << trial;
    EXPECT_EQ(corners_of(walk), in_place) << "trial " << trial;
  }
}

TEST(EdgesOf, WrittenOverAnyEarlierMapItIsTheFreshOne) {
  // Over maps of other wires (longer, much longer, shorter, empty, keyed
  // out of order after an erase), the edges and keys are those of a fresh
  // map.
  std::mt19937 rng(11);
  const auto wire = [&](std::size_t n) {
    Points out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(point(static_cast<std::int32_t>(rng() % 40), static_cast<std::int32_t>(rng() % 40)));
    return out;
  };
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t sizes[] = {0, 1, 2, 5, 300};
    auto edges = edges_of(wire(sizes[rng() % 5]));
    if (edges.size() > 2 && trial % 3 == 0) (void)edges.erase(presentation::EdgeId{2});
    const Points corners = wire(sizes[rng() % 5]);
    set_edges(edges, corners);
    EXPECT_EQ(edges, edges_of(corners)) << "trial " << trial;
    const auto fresh = edges.insert_value({{0, 0}, {0, 1}});
    EXPECT_EQ(fresh.value, edges.size()) << "the next key follows the new edges";
  }
}

}  // namespace
}  // namespace quernel::editor::widget
