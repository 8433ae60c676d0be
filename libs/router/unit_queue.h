#pragma once
// A priority queue by whole units of cost (1.0 = 1 << 24), in no order
// within a unit: a ring of one bucket per unit for the units just ahead, and
// a heap of the farther ones, each moved into the ring when its unit comes
// (Dial's buckets). Pushing and popping take constant time. For searches
// that may take the entries of one unit in any order: where every step
// costs at least one unit, or where what is taken too early is taken again.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace quernel::router {

class UnitQueue {
 public:
  UnitQueue() : ring_(RING) {}
  void clear() {
    for (const std::size_t b : touched_) ring_[b].clear();
    touched_.clear();
    far_.clear();
    in_ring_ = 0;
    unit_ = 0;
  }
  bool empty() const { return in_ring_ == 0 && far_.empty(); }
  // A key below the unit being taken is taken in it.
  void push(std::int64_t key, std::uint32_t item) {
    const std::uint64_t u = std::max(unit_of(key), unit_);
    if (u - unit_ < RING) {
      put(u, {key, item});
    } else {
      far_.push_back({key, item});
      std::push_heap(far_.begin(), far_.end(), std::greater<>{});
    }
  }
  std::pair<std::int64_t, std::uint32_t> pop() {
    while (ring_[unit_ % RING].empty()) {
      if (in_ring_ == 0) {
        unit_ = unit_of(far_.front().first);
      } else {
        ++unit_;
      }
      // What was set aside for this unit is due now.
      while (!far_.empty() && unit_of(far_.front().first) == unit_) {
        std::pop_heap(far_.begin(), far_.end(), std::greater<>{});
        put(unit_, far_.back());
        far_.pop_back();
      }
    }
    auto& bucket = ring_[unit_ % RING];
    const auto top = bucket.back();
    bucket.pop_back();
    --in_ring_;
    return top;
  }

 private:
  static constexpr std::uint64_t RING = 1024;
  void put(std::uint64_t unit, std::pair<std::int64_t, std::uint32_t> entry) {
    std::vector<std::pair<std::int64_t, std::uint32_t>>& bucket = ring_[unit % RING];
    if (bucket.empty()) touched_.push_back(unit % RING);
    bucket.push_back(entry);
    ++in_ring_;
  }
  static std::uint64_t unit_of(std::int64_t key) { return key < 0 ? 0 : static_cast<std::uint64_t>(key) >> 24; }
  std::vector<std::vector<std::pair<std::int64_t, std::uint32_t>>> ring_;
  std::vector<std::pair<std::int64_t, std::uint32_t>> far_;  // a heap of the units at RING or more ahead
  std::vector<std::size_t> touched_;  // buckets filled since the last clear
  std::size_t in_ring_ = 0;
  std::uint64_t unit_ = 0;
};

}  // namespace quernel::router
