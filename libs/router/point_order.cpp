#include "router/point_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "router/bucket_order.h"

namespace quernel::router {
namespace {

// Below this many points a comparison sort costs less than two passes
// over a table of buckets.
constexpr std::size_t COUNTED_FROM = 256;

}  // namespace

void sort_once_each(std::vector<Point>& points) {
  sort_points(points);
  const auto repeated = std::ranges::unique(points);
  points.erase(repeated.begin(), repeated.end());
}

void sort_points(std::vector<Point>& points) {
  bool counted = false;
  if (points.size() >= COUNTED_FROM) {
    const auto [x_lo, x_hi] = std::ranges::minmax(points, {}, [](Point p) { return p.x.value; });
    const auto [y_lo, y_hi] = std::ranges::minmax(points, {}, [](Point p) { return p.y.value; });
    const std::int64_t left = x_lo.x.value;
    const std::int64_t top = y_lo.y.value;
    if (few_enough_buckets(left, x_hi.x.value, points.size()) && few_enough_buckets(top, y_hi.y.value, points.size())) {
      // By row, then stably by column: by column and, within one, by row.
      std::vector<std::uint32_t> starts;
      std::vector<Point> by_row;
      order_by_bucket(std::span<const Point>(points), static_cast<std::size_t>(y_hi.y.value - top + 1),
                      [&](Point p) { return static_cast<std::size_t>(p.y.value - top); }, starts, by_row);
      order_by_bucket(std::span<const Point>(by_row), static_cast<std::size_t>(x_hi.x.value - left + 1),
                      [&](Point p) { return static_cast<std::size_t>(p.x.value - left); }, starts, points);
      counted = true;
    }
  }
  if (!counted) std::ranges::sort(points);
}

}  // namespace quernel::router
