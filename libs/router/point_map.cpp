/*
 * The table is a power of two in size and kept at most half full. Insert grows it first when one
 * more entry would pass half, then probes linearly from the hashed slot to a free slot or the same
 * key. Find stops at the first free slot, which the half-full rule ensures exists.
 */
#include "router/point_map.h"

#include <algorithm>

#include "base/assert.h"

namespace quernel::router {

void PointIndexMap::reset(std::size_t count) {
  std::size_t capacity = 16;
  int bits = 4;
  // This picks the smallest power of two, at least 16, that is twice count: a count of 20 gives 64
  // slots and a shift_ of 58, so slot_of keeps 6 bits.
  while (capacity < 2 * count) {
    capacity <<= 1;
    ++bits;
  }
  keys_.assign(capacity, 0);
  values_.assign(capacity, EMPTY);
  size_ = 0;
  shift_ = 64 - bits;
}

std::size_t PointIndexMap::slot_of(std::uint64_t key) const {
  // Fibonacci hashing: the top bits of the product spread neighbouring cells.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

void PointIndexMap::insert(Point p, std::uint32_t index) {
  QUERNEL_DEBUG_ASSERT(index != EMPTY, "the empty marker is no node index");
  if (keys_.empty() || 2 * (size_ + 1) > keys_.size()) grow();
  const std::uint64_t key = order_key(p);
  const std::size_t mask = keys_.size() - 1;
  for (std::size_t s = slot_of(key);; s = (s + 1) & mask) {
    if (values_[s] == EMPTY) {
      keys_[s] = key;
      values_[s] = index;
      ++size_;
      return;
    }
    if (keys_[s] == key) {
      values_[s] = index;
      return;
    }
  }
}

std::optional<std::uint32_t> PointIndexMap::find(Point p) const {
  if (keys_.empty()) return std::nullopt;
  const std::uint64_t key = order_key(p);
  const std::size_t mask = keys_.size() - 1;
  for (std::size_t s = slot_of(key);; s = (s + 1) & mask) {
    if (values_[s] == EMPTY) return std::nullopt;
    if (keys_[s] == key) return values_[s];
  }
}

void PointIndexMap::grow() {
  std::vector<std::uint64_t> keys = std::move(keys_);
  std::vector<std::uint32_t> values = std::move(values_);
  // Keys are stored as order keys, so they are turned back into points for insert to hash them
  // again.
  reset(std::max<std::size_t>(8, keys.size()));  // doubles the capacity
  for (std::size_t s = 0; s < keys.size(); ++s) {
    if (values[s] != EMPTY) insert(from_order_key(keys[s]), values[s]);
  }
}

}  // namespace quernel::router
