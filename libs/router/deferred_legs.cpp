#include "router/deferred_legs.h"

#include <algorithm>
#include <cstdint>

#include "router/bucket_order.h"

namespace quernel::router {

void DeferredLegs::add(std::span<const Point> points, Cost cost) {
  if (points.size() < 2) return;  // no segment: nothing to lay
  legs_.push_back({static_cast<std::uint32_t>(points_.size()), static_cast<std::uint32_t>(points.size()), cost, false});
  points_.insert(points_.end(), points.begin(), points.end());
  ++waiting_;
  indexed_ = false;
}

void DeferredLegs::clear() {
  line_start_.clear();
  points_.clear();
  legs_.clear();
  filed_.clear();
  waiting_ = 0;
  indexed_ = false;
}

void DeferredLegs::index() {
  std::vector<Filed>& raw = unsorted_;
  raw.clear();
  // The coordinates the rows and the columns span.
  std::int64_t row_lo = INT64_MAX, row_hi = INT64_MIN, col_lo = INT64_MAX, col_hi = INT64_MIN;
  for (std::uint32_t i = 0; i < legs_.size(); ++i) {
    const Leg& leg = legs_[i];
    if (leg.laid) continue;
    std::uint64_t last = UINT64_MAX;
    for (std::uint32_t k = leg.first + 1; k < leg.first + leg.count; ++k) {
      const Point a = points_[k - 1];
      const Point b = points_[k];
      // A slanted segment or one without length lays nothing.
      std::uint64_t key = UINT64_MAX;
      std::int32_t lo = 0;
      std::int32_t hi = 0;
      if (a.y == b.y && a.x != b.x) {
        key = row_key(a.y.value);
        lo = std::min(a.x.value, b.x.value);
        hi = std::max(a.x.value, b.x.value);
        row_lo = std::min<std::int64_t>(row_lo, a.y.value);
        row_hi = std::max<std::int64_t>(row_hi, a.y.value);
      } else if (a.x == b.x && a.y != b.y) {
        key = column_key(a.x.value);
        lo = std::min(a.y.value, b.y.value);
        hi = std::max(a.y.value, b.y.value);
        col_lo = std::min<std::int64_t>(col_lo, a.x.value);
        col_hi = std::max<std::int64_t>(col_hi, a.x.value);
      }
      if (key == UINT64_MAX) {
        last = key;
        continue;
      }
      // A run along one line is filed once, over the span of its segments.
      if (key == last) {
        raw.back().lo = std::min(raw.back().lo, lo);
        raw.back().hi = std::max(raw.back().hi, hi);
        continue;
      }
      raw.push_back({key, i, lo, hi});
      last = key;
    }
  }
  indexed_ = true;
  line_start_.clear();
  const std::int64_t rows = row_lo <= row_hi ? row_hi - row_lo + 1 : 0;
  const std::int64_t cols = col_lo <= col_hi ? col_hi - col_lo + 1 : 0;
  // A sheet spread wide over few lines is sorted instead of counted.
  if (!few_enough_buckets(0, rows + cols - 1, raw.size())) {
    filed_.swap(raw);
    std::sort(filed_.begin(), filed_.end());
    return;
  }
  // Counted into place, each line's legs kept in the order filed.
  // An axis without lines counts none; its start is then never read.
  row_lo_ = rows > 0 ? row_lo : 0;
  col_lo_ = cols > 0 ? col_lo : 0;
  rows_ = static_cast<std::size_t>(rows);
  order_by_bucket(std::span<const Filed>(raw), static_cast<std::size_t>(rows + cols),
                  [&](const Filed& f) { return line_of(rows + cols, f.key); }, line_start_, filed_);
}

std::size_t DeferredLegs::line_of(std::int64_t lines, std::uint64_t key) const {
  const auto coordinate = static_cast<std::int32_t>(static_cast<std::uint32_t>(key) ^ 0x80000000u);
  const bool column = (key >> 32) != 0;
  const std::int64_t at = column ? std::int64_t{coordinate} - col_lo_ : std::int64_t{coordinate} - row_lo_;
  const std::int64_t count = column ? lines - static_cast<std::int64_t>(rows_) : static_cast<std::int64_t>(rows_);
  if (at < 0 || at >= count) return NO_LINE;
  return static_cast<std::size_t>(column ? static_cast<std::int64_t>(rows_) + at : at);
}

std::pair<std::size_t, std::size_t> DeferredLegs::filed_range(std::uint64_t key) const {
  if (!line_start_.empty()) {
    const std::size_t line = line_of(static_cast<std::int64_t>(line_start_.size() - 1), key);
    if (line == NO_LINE) return {0, 0};
    return {line_start_[line], line_start_[line + 1]};
  }
  const auto [from, to] = std::equal_range(filed_.begin(), filed_.end(), Filed{key, 0, 0, 0},
                                           [](const Filed& a, const Filed& b) { return a.key < b.key; });
  return {static_cast<std::size_t>(from - filed_.begin()), static_cast<std::size_t>(to - filed_.begin())};
}

}  // namespace quernel::router
