#include "router/deferred_legs.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "router/bucket_order.h"

namespace quernel::router {

void DeferredLegs::add(std::span<const Point> points, Cost cost) {
  if (points.size() < 2) return;  // no segment: nothing to lay
  const auto leg = static_cast<std::uint32_t>(legs_.size());
  legs_.push_back({static_cast<std::uint32_t>(points_.size()), static_cast<std::uint32_t>(points.size()), cost, false});
  points_.insert(points_.end(), points.begin(), points.end());
  ++waiting_;
  if (!indexed_) return;
  // Filed apart until they are many against those indexed: a search after
  // each wire laid then reads the new legs without filing every leg anew.
  each_run(leg, [&](const Filed& run) { add_late(run); });
  if (late_.size() > std::max(LATE_LEAST, filed_.size() / 4)) indexed_ = false;
}

void DeferredLegs::clear() {
  line_start_.clear();
  points_.clear();
  legs_.clear();
  filed_.clear();
  clear_late();
  waiting_ = 0;
  indexed_ = false;
}

void DeferredLegs::clear_late() {
  late_.clear();
  std::fill(late_head_.begin(), late_head_.end(), NO_LATE);
  std::fill(late_tail_.begin(), late_tail_.end(), NO_LATE);
}

std::size_t DeferredLegs::late_slot(std::uint64_t key) const {
  // Fibonacci hashing: the top bits of the product, as many as the table has.
  const auto bits = static_cast<unsigned>(std::countr_zero(late_head_.size()));
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void DeferredLegs::add_late(const Filed& run) {
  if (2 * (late_.size() + 1) > late_head_.size()) {
    // Grown: every chain again, each in the order filed.
    late_head_.assign(std::max<std::size_t>(64, 2 * late_head_.size()), NO_LATE);
    late_tail_.assign(late_head_.size(), NO_LATE);
    for (std::uint32_t k = 0; k < late_.size(); ++k) link_late(k);
  }
  late_.push_back({run, NO_LATE});
  link_late(static_cast<std::uint32_t>(late_.size() - 1));
}

void DeferredLegs::link_late(std::uint32_t k) {
  late_[k].next = NO_LATE;
  const std::size_t slot = late_slot(late_[k].run.key);
  if (late_tail_[slot] == NO_LATE)
    late_head_[slot] = k;
  else
    late_[late_tail_[slot]].next = k;
  late_tail_[slot] = k;
}

void DeferredLegs::index() {
  std::vector<Filed>& raw = unsorted_;
  raw.clear();
  clear_late();
  // The coordinates the rows and the columns span.
  std::int64_t row_lo = INT64_MAX, row_hi = INT64_MIN, col_lo = INT64_MAX, col_hi = INT64_MIN;
  for (std::uint32_t i = 0; i < legs_.size(); ++i) {
    if (legs_[i].laid) continue;
    each_run(i, [&](const Filed& run) {
      const std::int64_t at = line_coordinate(run.key);
      if (is_column(run.key)) {
        col_lo = std::min(col_lo, at);
        col_hi = std::max(col_hi, at);
      } else {
        row_lo = std::min(row_lo, at);
        row_hi = std::max(row_hi, at);
      }
      raw.push_back(run);
    });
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
  const std::int32_t coordinate = line_coordinate(key);
  const bool column = is_column(key);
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
