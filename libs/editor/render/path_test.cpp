#include "editor/render/path.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/testing/print.h"

namespace quernel::editor::render {
namespace {

using geom::Pos2;
using presentation::Crossing;
using presentation::Orientation;

using Points = std::vector<Pos2>;

Crossing horizontal(int x, int y) { return {{x, y}, Orientation::Horizontal}; }
Crossing vertical(int x, int y) { return {{x, y}, Orientation::Vertical}; }

TEST(SpliceHops, FlatToppedHopAtACrossing) {
  const Points line{{-35, 0}, {65, 0}};
  EXPECT_EQ(splice_hops(line, std::vector{horizontal(1, 0)}),
            (Points{{-35, 0}, {10.5f, 0}, {13.5f, -3}, {16.5f, -3}, {19.5f, 0}, {65, 0}}));
  // A crossing of the other orientation, or none, leaves the line alone.
  EXPECT_EQ(splice_hops(line, std::vector{vertical(1, 0)}), line);
  EXPECT_EQ(splice_hops(Points{{0, 0}, {30, 0}}, {}), (Points{{0, 0}, {30, 0}}));
  EXPECT_EQ(splice_hops(Points{}, std::vector{horizontal(1, 0)}), Points{});
}

TEST(SpliceHops, VerticalSegmentsHopToTheRight) {
  const Points line{{30, 0}, {30, 60}};
  EXPECT_EQ(splice_hops(line, std::vector{vertical(2, 2)}),
            (Points{{30, 0}, {30, 25.5f}, {33, 28.5f}, {33, 31.5f}, {30, 34.5f}, {30, 60}}));
  // Going up, the hop still bulges towards +x.
  const Points up{{30, 60}, {30, 0}};
  EXPECT_EQ(splice_hops(up, std::vector{vertical(2, 2)}),
            (Points{{30, 60}, {30, 34.5f}, {33, 31.5f}, {33, 28.5f}, {30, 25.5f}, {30, 0}}));
}

TEST(SpliceHops, KeepOutNearSegmentEnds) {
  // The crossing at x 15 sits 4.5 px from the end at 19.5 and 4.4 px from the
  // end at 19.4.
  EXPECT_EQ(splice_hops(Points{{0, 0}, {19.5f, 0}}, std::vector{horizontal(1, 0)}).size(), 6u);
  EXPECT_EQ(splice_hops(Points{{0, 0}, {19.4f, 0}}, std::vector{horizontal(1, 0)}).size(), 2u);
  // Shorter than 9 px: never.
  EXPECT_EQ(splice_hops(Points{{11, 0}, {19, 0}}, std::vector{horizontal(1, 0)}).size(), 2u);
  // A diagonal or zero-length segment, or a crossing off the line, adds nothing.
  EXPECT_EQ(splice_hops(Points{{0, 0}, {30, 30}}, std::vector{horizontal(1, 1)}).size(), 2u);
  EXPECT_EQ(splice_hops(Points{{15, 0}, {15, 0}}, std::vector{horizontal(1, 0)}).size(), 2u);
  EXPECT_EQ(splice_hops(Points{{0, 0}, {60, 0}}, std::vector{horizontal(2, 1)}).size(), 2u);
}

TEST(SpliceHops, SeveralCrossingsInOrderAlongTheSegment) {
  const Points line{{0, 0}, {90, 0}};
  const Points hopped = splice_hops(line, std::vector{horizontal(4, 0), horizontal(2, 0)});
  ASSERT_EQ(hopped.size(), 10u);
  EXPECT_EQ(hopped[1], (Pos2{25.5f, 0}));
  EXPECT_EQ(hopped[5], (Pos2{55.5f, 0}));
  EXPECT_EQ(hopped.back(), (Pos2{90, 0}));
  // Two segments: each takes the crossings on its own line.
  const Points bend{{0, 0}, {60, 0}, {60, 60}};
  const Points both = splice_hops(bend, std::vector{vertical(4, 2), horizontal(2, 0)});
  EXPECT_EQ(both.size(), 11u);
  EXPECT_EQ(both[1], (Pos2{25.5f, 0}));
  EXPECT_EQ(both[6], (Pos2{60, 25.5f}));
}

TEST(RenderedPath, RightAngleCornersAreCut) {
  const Points route{{0, 0}, {150, 0}, {150, 90}};
  const RenderedPath path = RenderedPath::of_points(route);
  EXPECT_EQ(path.pieces, (std::vector<Piece>{{{0, 0}, {146.25f, 0}},
                                             {{146.25f, 0}, {150, 3.75f}},
                                             {{150, 3.75f}, {150, 90}}}));
  EXPECT_EQ(path.joined({}), (Points{{0, 0}, {146.25f, 0}, {150, 3.75f}, {150, 90}}));
}

TEST(RenderedPath, StraightRunsAndShortPolylines) {
  // A straight continuation is no corner.
  const RenderedPath straight = RenderedPath::of_points(Points{{0, 0}, {30, 0}, {60, 0}});
  EXPECT_EQ(straight.joined({}), (Points{{0, 0}, {30, 0}, {60, 0}}));
  EXPECT_EQ(RenderedPath::of_points(Points{{5, 5}}).joined({}), (Points{{5, 5}, {5, 5}}));
  EXPECT_EQ(RenderedPath::of_points(Points{{0, 0}, {9, 0}}).pieces.size(), 1u);
  EXPECT_TRUE(RenderedPath::of_points(Points{}).pieces.empty());
  // A leg of zero length has no direction, so the corner test reads it as a
  // right angle; the cut then only moves along the other leg.
  const RenderedPath stub = RenderedPath::of_points(Points{{0, 0}, {0, 0}, {30, 0}});
  EXPECT_EQ(stub.joined({}), (Points{{0, 0}, {0, 0}, {3.75f, 0}, {30, 0}}));
  // Hops are spliced into the joined line.
  const RenderedPath hop = RenderedPath::of_points(Points{{0, 0}, {60, 0}, {60, 60}});
  EXPECT_EQ(hop.joined(std::vector{horizontal(2, 0)}).size(), 8u);
}

// Points along a polyline, a quarter pixel apart on each segment.
Points sampled(const Points& line) {
  Points out;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const geom::Vec2 step = line[i] - line[i - 1];
    const float length = std::hypot(step.x, step.y);
    const int n = std::max(1, static_cast<int>(length * 4.0f));
    for (int k = 0; k <= n; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(n);
      out.push_back({line[i - 1].x + step.x * t, line[i - 1].y + step.y * t});
    }
  }
  return out;
}

TEST(RenderedPath, TwoWiresTurningAwayAtOneCellStayApart) {
  // One wire comes from the west and turns south at (60, 60), the other
  // comes from the north and turns east there: a shared corner, no
  // crossing and no hop. Each cuts its own corner, so the two drawn lines
  // keep 7.5 / sqrt(2) px apart, more than a wire's width.
  const Points west_south = RenderedPath::of_points(Points{{0, 60}, {60, 60}, {60, 120}}).joined({});
  const Points north_east = RenderedPath::of_points(Points{{60, 0}, {60, 60}, {120, 60}}).joined({});
  float nearest = 1e9f;
  for (const Pos2 a : sampled(west_south))
    for (const Pos2 b : sampled(north_east)) nearest = std::min(nearest, std::hypot(a.x - b.x, a.y - b.y));
  EXPECT_NEAR(nearest, 7.5f / std::sqrt(2.0f), 0.2f);
}

TEST(RenderedPath, TheLineMadeAtOnceIsTheJoinedPieces) {
  // Random polylines on cells, some points repeated, some off the grid or
  // NaN, with crossings on and off them: the line made straight from the
  // points against the pieces joined, bit for bit.
  std::mt19937 rng(4917);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto bits = [](const Points& points) {
    std::vector<std::uint32_t> out;
    for (const Pos2 p : points) {
      out.push_back(std::bit_cast<std::uint32_t>(p.x));
      out.push_back(std::bit_cast<std::uint32_t>(p.y));
    }
    return out;
  };
  for (int trial = 0; trial < 500; ++trial) {
    Points points;
    Pos2 at{15.0f * static_cast<float>(in(-5, 5)), 15.0f * static_cast<float>(in(-5, 5))};
    for (int n = in(0, 12); n > 0; --n) {
      points.push_back(at);
      switch (in(0, 9)) {
        case 0: break;  // the same point again
        case 1: at = {at.x + 7.3f, at.y - 2.1f}; break;
        case 2: at = {std::numeric_limits<float>::quiet_NaN(), at.y}; break;
        default:
          if (in(0, 1) == 0) at.x = 15.0f * static_cast<float>(in(-5, 5));
          else at.y = 15.0f * static_cast<float>(in(-5, 5));
      }
    }
    std::vector<Crossing> crossings;
    for (int n = in(0, 4); n > 0; --n)
      crossings.push_back(in(0, 1) == 0 ? horizontal(in(-5, 5), in(-5, 5)) : vertical(in(-5, 5), in(-5, 5)));
    EXPECT_EQ(bits(RenderedPath::joined_of_points(points, crossings)),
              bits(RenderedPath::of_points(points).joined(crossings)))
        << "trial " << trial;
  }
}

}  // namespace
}  // namespace quernel::editor::render
