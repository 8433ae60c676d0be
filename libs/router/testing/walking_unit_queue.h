#pragma once
// The bucket queue in its plainest form, for tests to hold `UnitQueue`
// against: a map from unit to a stack of entries, and a pop that walks the
// units one at a time until it finds a filled one, moving the far entries
// in when it reaches the nearest of them. Same keys, same pops.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "router/unit_queue.h"

namespace quernel::router::testing {

class WalkingUnitQueue {
 public:
  using Entry = std::pair<std::int64_t, std::uint32_t>;

  void clear() {
    ring_.clear();
    far_.clear();
    far_unit_ = NONE;
    unit_ = 0;
  }
  bool empty() const { return ring_.empty() && far_.empty(); }
  void push(std::int64_t key, std::uint32_t item) {
    const std::uint64_t u = std::max(UnitQueue::unit_of(key), unit_);
    if (u - unit_ < UnitQueue::RING) {
      ring_[u].push_back({key, item});
    } else {
      far_.push_back({key, item});
      far_unit_ = std::min(far_unit_, u);
    }
  }
  Entry pop() {
    while (!ring_.contains(unit_)) {
      unit_ = ring_.empty() ? far_unit_ : unit_ + 1;
      if (unit_ == far_unit_) take_in_far();
    }
    std::vector<Entry>& stack = ring_[unit_];
    const Entry top = stack.back();
    stack.pop_back();
    if (stack.empty()) ring_.erase(unit_);
    return top;
  }
  std::optional<std::uint32_t> next_in_unit() const {
    const auto it = ring_.find(unit_);
    if (it == ring_.end()) return std::nullopt;
    return it->second.back().second;
  }

 private:
  static constexpr std::uint64_t NONE = std::numeric_limits<std::uint64_t>::max();

  // The far entries now within a ring's length move in, in the order they
  // were set aside; the rest stay, in that order.
  void take_in_far() {
    std::vector<Entry> still_far;
    far_unit_ = NONE;
    for (const Entry& e : far_) {
      const std::uint64_t u = UnitQueue::unit_of(e.first);
      if (u - unit_ < UnitQueue::RING) {
        ring_[u].push_back(e);
      } else {
        still_far.push_back(e);
        far_unit_ = std::min(far_unit_, u);
      }
    }
    far_ = std::move(still_far);
  }

  std::map<std::uint64_t, std::vector<Entry>> ring_;  // filled units only, each a stack
  std::vector<Entry> far_;
  std::uint64_t far_unit_ = NONE;
  std::uint64_t unit_ = 0;
};

}  // namespace quernel::router::testing
