#pragma once
// Which blocks lie on (or within one cell of) a row or a column.
//
// Every block is filed under the rows y0 - 1 to y1 + 1 and the columns
// x0 - 1 to x1 + 1. The index keeps those ranges as intervals, so a block
// costs the same memory however many cells it spans.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "router/block.h"

namespace quernel::router {

// Closed intervals of 64-bit values, numbered in the order given, answering
// which of them contain a value: a segment tree over the distinct interval
// bounds, each interval stored in O(log n) tree nodes.
class IntervalIndex {
 public:
  IntervalIndex() = default;
  explicit IntervalIndex(std::span<const std::pair<std::int64_t, std::int64_t>> intervals);

  // Calls f(k) for every interval k that contains v, in no particular order.
  template <typename F>
  void for_each_containing(std::int64_t v, F&& f) const {
    const std::size_t leaf = leaf_of(v);
    if (leaf == NONE) return;
    for (std::size_t node = leaf + leaves_; node >= 1; node >>= 1) {
      for (std::uint32_t i = start_[node]; i < start_[node + 1]; ++i) f(items_[i]);
    }
  }

  // The numbers of the intervals that contain v, ascending.
  std::vector<std::uint32_t> containing(std::int64_t v) const;

 private:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::size_t leaf_of(std::int64_t v) const;

  std::vector<std::int64_t> bounds_;  // ascending; leaf i covers [bounds_[i], bounds_[i + 1])
  std::size_t leaves_ = 0;            // a power of two, at least bounds_.size() - 1
  std::vector<std::uint32_t> start_;  // per tree node, where its items begin; one extra at the end
  std::vector<std::uint32_t> items_;
};

struct BlockAxisIndex {
  IntervalIndex rows;  // a block's y0 - 1 .. y1 + 1
  IntervalIndex cols;  // a block's x0 - 1 .. x1 + 1

  static BlockAxisIndex build(std::span<const Block> blocks);

  // The block indices filed under a row or a column, ascending.
  std::vector<std::uint32_t> blocks_in_row(std::int32_t y) const { return rows.containing(y); }
  std::vector<std::uint32_t> blocks_in_col(std::int32_t x) const { return cols.containing(x); }
};

}  // namespace quernel::router
