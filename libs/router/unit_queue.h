#pragma once
// A priority queue by whole units of cost (1.0 = 1 << 24), in no order
// within a unit: a ring of one bucket per unit for the units just ahead, and
// a list of the farther ones, moved into the ring when the ring reaches
// them (Dial's buckets). For searches that may take the entries of one unit
// in any order: where every step costs at least one unit, or where what is
// taken too early is taken again.
//
// Far entries (a reversal, say, thousands of units ahead) are often never
// taken: they are set aside unsorted, which costs nothing until the ring
// reaches the nearest of them. Then every far entry within the ring's reach
// moves in at once, so each far entry is looked at once per ring's length
// of units crossed.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace quernel::router {

class UnitQueue {
 public:
  static constexpr std::uint64_t RING = 1024;  // buckets for the units just ahead
  // The whole unit a key falls in; negative keys in unit 0.
  static std::uint64_t unit_of(std::int64_t key) { return key < 0 ? 0 : static_cast<std::uint64_t>(key) >> 24; }

  UnitQueue() : ring_(RING) {}
  void clear() {
    for (const std::size_t b : touched_) ring_[b].clear();
    touched_.clear();
    far_.clear();
    far_unit_ = NO_UNIT;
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
      far_unit_ = std::min(far_unit_, u);
    }
  }
  std::pair<std::int64_t, std::uint32_t> pop() {
    while (ring_[unit_ % RING].empty()) {
      if (in_ring_ == 0) {
        unit_ = far_unit_;
      } else {
        ++unit_;
      }
      if (unit_ == far_unit_) take_in_far();
    }
    auto& bucket = ring_[unit_ % RING];
    const auto top = bucket.back();
    bucket.pop_back();
    --in_ring_;
    return top;
  }

 private:
  static constexpr std::uint64_t NO_UNIT = std::numeric_limits<std::uint64_t>::max();

  void put(std::uint64_t unit, std::pair<std::int64_t, std::uint32_t> entry) {
    std::vector<std::pair<std::int64_t, std::uint32_t>>& bucket = ring_[unit % RING];
    if (bucket.empty()) touched_.push_back(unit % RING);
    bucket.push_back(entry);
    ++in_ring_;
  }
  // Moves every far entry the ring now reaches into it.
  void take_in_far() {
    far_unit_ = NO_UNIT;
    std::size_t kept = 0;
    for (const auto& entry : far_) {
      const std::uint64_t u = unit_of(entry.first);
      if (u - unit_ < RING) {
        put(u, entry);
      } else {
        far_[kept++] = entry;
        far_unit_ = std::min(far_unit_, u);
      }
    }
    far_.resize(kept);
  }
  std::vector<std::vector<std::pair<std::int64_t, std::uint32_t>>> ring_;
  std::vector<std::pair<std::int64_t, std::uint32_t>> far_;  // units RING or more ahead when pushed, unsorted
  std::uint64_t far_unit_ = NO_UNIT;  // the nearest unit in far_
  std::vector<std::size_t> touched_;  // buckets filled since the last clear
  std::size_t in_ring_ = 0;
  std::uint64_t unit_ = 0;
};

}  // namespace quernel::router
