/*
 * Builds an interval index over closed integer intervals. Their distinct half-open bounds mark the
 * elementary segments that form the leaves of a segment tree kept as an implicit array. Each
 * interval's input index is stored at the nodes of its canonical cover, in one flat items_ array
 * sliced per node by start_. leaf_of finds the segment holding a value, and containing collects
 * and sorts the ids for a value. BlockAxisIndex builds one such index over the blocks' row spans
 * and one over their column spans.
 */
#include "router/axis_index.h"

#include <algorithm>

#include "router/bucket_order.h"
#include "router/line_stops.h"

namespace quernel::router {

IntervalIndex::IntervalIndex(std::span<const std::pair<std::int64_t, std::int64_t>> intervals) {
  // These are meaningful only once valid > 0. most holds one past the largest hi, since each [lo,
  // hi] is treated as the half-open [lo, hi+1).
  std::int64_t least = 0;
  std::int64_t most = -1;
  std::size_t valid = 0;
  for (const auto& [lo, hi] : intervals) {
    // Empty intervals (lo > hi) are skipped in every pass but still advance k, so stored ids stay
    // equal to input indices.
    if (lo > hi) continue;
    least = valid == 0 ? lo : std::min(least, lo);
    most = valid == 0 ? hi + 1 : std::max(most, hi + 1);  // values are within 32 bits widened by one: no overflow
    ++valid;
  }
  // Bounds spanning few values (the blocks of one sheet) are ranked by a
  // table over the span, in place of a sort and a search per bound.
  const bool dense = valid > 0 && few_enough_buckets(least, most, valid);
  std::vector<std::uint32_t> rank;  // per value of the span, the number of bounds below it
  if (dense) {
    // The span runs from least to most inclusive, because most is itself a bound.
    const auto span = static_cast<std::size_t>(most - least + 1);
    std::vector<std::uint8_t> present(span, 0);
    for (const auto& [lo, hi] : intervals) {
      if (lo > hi) continue;
      present[static_cast<std::size_t>(lo - least)] = 1;
      present[static_cast<std::size_t>(hi + 1 - least)] = 1;
    }
    rank.resize(span);
    for (std::size_t v = 0; v < span; ++v) {
      // rank[v] is the index that value least+v has, or would have, in bounds_. For [2,3] and
      // [5,5], the bounds are 2, 4, 5, 6, and rank[4-2] is 1.
      rank[v] = static_cast<std::uint32_t>(bounds_.size());
      if (present[v] != 0) bounds_.push_back(least + static_cast<std::int64_t>(v));
    }
  } else {
    bounds_.reserve(valid * 2);
    for (const auto& [lo, hi] : intervals) {
      if (lo > hi) continue;
      bounds_.push_back(lo);
      bounds_.push_back(hi + 1);
    }
    std::sort(bounds_.begin(), bounds_.end());
    bounds_.erase(std::unique(bounds_.begin(), bounds_.end()), bounds_.end());
  }
  // This happens only when every interval is empty. The index then stays empty and leaf_of returns
  // NONE.
  if (bounds_.size() < 2) {
    bounds_.clear();
    return;
  }
  // leaves_ becomes the smallest power of two not below the number of segments, bounds_.size()-1;
  // 4 bounds give 3 segments and 4 leaves.
  leaves_ = 1;
  while (leaves_ < bounds_.size() - 1) leaves_ <<= 1;

  // Each interval covers the leaves [l, r); it is stored in the tree nodes of
  // the range's canonical cover. Two passes: count, then fill.
  const auto leaf_range = [&](std::int64_t lo, std::int64_t hi) {
    if (dense) return std::pair<std::size_t, std::size_t>(rank[static_cast<std::size_t>(lo - least)],
                                                          rank[static_cast<std::size_t>(hi + 1 - least)]);
    const auto l = std::lower_bound(bounds_.begin(), bounds_.end(), lo) - bounds_.begin();
    const auto r = std::lower_bound(bounds_.begin(), bounds_.end(), hi + 1) - bounds_.begin();
    return std::pair<std::size_t, std::size_t>(static_cast<std::size_t>(l), static_cast<std::size_t>(r));
  };
  const auto cover = [&](std::size_t l, std::size_t r, auto&& visit) {
    // Leaf i sits at node leaves_+i, and a node's parent is node/2. The edges climb together and
    // take a node whenever it lies at the range's edge. With 4 leaves, [0,3) starts at l=4, r=7,
    // takes node 6, then node 2 (leaves 0 and 1), and stops at l=r=1.
    for (l += leaves_, r += leaves_; l < r; l >>= 1, r >>= 1) {
      if (l & 1) visit(l++);
      if (r & 1) visit(--r);
    }
  };
  // Node n's ids end up in items_[start_[n], start_[n+1]); the extra slot holds the final sum.
  std::vector<std::uint32_t> count(2 * leaves_ + 1, 0);
  for (const auto& [lo, hi] : intervals) {
    if (lo > hi) continue;
    const auto [l, r] = leaf_range(lo, hi);
    cover(l, r, [&](std::size_t node) { ++count[node]; });
  }
  start_.assign(2 * leaves_ + 1, 0);
  for (std::size_t node = 1; node < 2 * leaves_; ++node) start_[node + 1] = start_[node] + count[node];
  items_.resize(start_[2 * leaves_]);
  // fill holds a write cursor per node starting at start_. Ids are placed in increasing k, so each
  // node's slice is ascending.
  std::vector<std::uint32_t> fill(start_.begin(), start_.end());
  for (std::size_t k = 0; k < intervals.size(); ++k) {
    const auto& [lo, hi] = intervals[k];
    if (lo > hi) continue;
    const auto [l, r] = leaf_range(lo, hi);
    cover(l, r, [&](std::size_t node) { items_[fill[node]++] = static_cast<std::uint32_t>(k); });
  }
}

std::size_t IntervalIndex::leaf_of(std::int64_t v) const {
  // Leaf i covers [bounds_[i], bounds_[i+1]); values before the first bound or at or after the
  // last fall in no leaf.
  if (bounds_.empty() || v < bounds_.front() || v >= bounds_.back()) return NONE;
  // upper_bound finds the first bound above v; the leaf starts at the bound before it.
  return static_cast<std::size_t>(std::upper_bound(bounds_.begin(), bounds_.end(), v) - bounds_.begin()) - 1;
}

std::vector<std::uint32_t> IntervalIndex::containing(std::int64_t v) const {
  std::vector<std::uint32_t> out;
  for_each_containing(v, [&](std::uint32_t k) { out.push_back(k); });
  // Ids arrive node by node, so they are sorted to give one ascending list.
  std::sort(out.begin(), out.end());
  return out;
}

BlockAxisIndex BlockAxisIndex::build(std::span<const Block> blocks) {
  std::vector<std::pair<std::int64_t, std::int64_t>> rows;
  std::vector<std::pair<std::int64_t, std::int64_t>> cols;
  rows.reserve(blocks.size());
  cols.reserve(blocks.size());
  for (const Block& b : blocks) {
    // Each block adds its row and column stops as closed intervals at the block's own index, so
    // lookups return block indices.
    const LineStop on_rows = filed_lines(b, true);
    const LineStop on_cols = filed_lines(b, false);
    rows.emplace_back(on_rows.lo, on_rows.hi);
    cols.emplace_back(on_cols.lo, on_cols.hi);
  }
  return BlockAxisIndex{IntervalIndex(rows), IntervalIndex(cols)};
}

}  // namespace quernel::router
