#include "router/point_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace quernel::router {
namespace {

// Random lists, small and large, over narrow and wide coordinate spans
// (the extremes of 32 bits included), with many repeats or few: sorted
// once each exactly as the comparison sort and `unique` leave them.
TEST(SortOnceEach, EqualsSortingAndDroppingRepeatsOnRandomLists) {
  std::mt19937 rng(17);
  constexpr std::int32_t LOW = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t HIGH = std::numeric_limits<std::int32_t>::max();
  struct Span {
    std::int32_t lo;
    std::int32_t hi;
  };
  const Span spans[] = {{0, 0}, {-3, 3}, {-40, 900}, {-5000, 5000}, {LOW, LOW + 600}, {HIGH - 600, HIGH}, {LOW, HIGH}};
  const std::size_t sizes[] = {0, 1, 2, 255, 256, 257, 1000, 5000};
  for (const Span& xs : spans)
    for (const Span& ys : spans)
      for (const std::size_t n : sizes) {
        std::uniform_int_distribution<std::int32_t> x(xs.lo, xs.hi);
        std::uniform_int_distribution<std::int32_t> y(ys.lo, ys.hi);
        std::vector<Point> points;
        for (std::size_t i = 0; i < n; ++i) {
          // Every third point repeats one already listed.
          if (!points.empty() && rng() % 3 == 0) {
            points.push_back(points[rng() % points.size()]);
          } else {
            points.push_back(point(x(rng), y(rng)));
          }
        }
        std::vector<Point> expected = points;
        std::ranges::sort(expected);
        expected.erase(std::ranges::unique(expected).begin(), expected.end());
        sort_once_each(points);
        EXPECT_EQ(points, expected) << "x " << xs.lo << ".." << xs.hi << ", y " << ys.lo << ".." << ys.hi << ", "
                                    << n << " points";
      }
}

}  // namespace
}  // namespace quernel::router
