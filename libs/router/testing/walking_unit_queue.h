#pragma once
// The bucket queue in its plainest form, for tests to hold `UnitQueue`
// against: a pop walks the empty buckets one unit at a time until it finds
// a filled one, moving the far entries in when it reaches their nearest
// unit. Same keys, same pops.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quernel::router::testing {

class WalkingUnitQueue {
 public:
  static constexpr std::uint64_t RING = 1024;  // buckets for the units just ahead
  // The whole unit a key falls in; negative keys in unit 0.
  static std::uint64_t unit_of(std::int64_t key) { return key < 0 ? 0 : static_cast<std::uint64_t>(key) >> 24; }

  WalkingUnitQueue() : heads_(RING, NIL) {}
  void clear() {
    entries_.clear();
    std::fill(heads_.begin(), heads_.end(), NIL);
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
      put(u, key, item);
    } else {
      far_.push_back({key, item});
      far_unit_ = std::min(far_unit_, u);
    }
  }
  std::pair<std::int64_t, std::uint32_t> pop() {
    while (heads_[unit_ % RING] == NIL) {
      if (in_ring_ == 0) {
        unit_ = far_unit_;
      } else {
        ++unit_;
      }
      if (unit_ == far_unit_) take_in_far();
    }
    std::uint32_t& head = heads_[unit_ % RING];
    const Entry& e = entries_[head];
    head = e.next;
    --in_ring_;
    return {e.key, e.item};
  }
  // The item the next pop takes when it lies in the unit being taken, else
  // none: lets a search fetch what that item needs ahead of time.
  std::optional<std::uint32_t> next_in_unit() const {
    const std::uint32_t head = heads_[unit_ % RING];
    if (head == NIL) return std::nullopt;
    return entries_[head].item;
  }

 private:
  static constexpr std::uint64_t NO_UNIT = std::numeric_limits<std::uint64_t>::max();
  static constexpr std::uint32_t NIL = std::numeric_limits<std::uint32_t>::max();

  struct Entry {
    std::int64_t key;
    std::uint32_t item;
    std::uint32_t next;  // the entry below it in its bucket, or NIL
  };

  void put(std::uint64_t unit, std::int64_t key, std::uint32_t item) {
    std::uint32_t& head = heads_[unit % RING];
    entries_.push_back({key, item, head});
    head = static_cast<std::uint32_t>(entries_.size() - 1);
    ++in_ring_;
  }
  // Moves every far entry the ring now reaches into it.
  void take_in_far() {
    far_unit_ = NO_UNIT;
    std::size_t kept = 0;
    for (const auto& [key, item] : far_) {
      const std::uint64_t u = unit_of(key);
      if (u - unit_ < RING) {
        put(u, key, item);
      } else {
        far_[kept++] = {key, item};
        far_unit_ = std::min(far_unit_, u);
      }
    }
    far_.resize(kept);
  }

  std::vector<Entry> entries_;         // every entry put in the ring since the last clear
  std::vector<std::uint32_t> heads_;   // per bucket, its top entry, or NIL
  std::vector<std::pair<std::int64_t, std::uint32_t>> far_;  // units RING or more ahead when pushed, unsorted
  std::uint64_t far_unit_ = NO_UNIT;  // the nearest unit in far_
  std::size_t in_ring_ = 0;
  std::uint64_t unit_ = 0;
};

}  // namespace quernel::router::testing
