#pragma once
// How many of a set of small integers lie in a range, the set changing one
// member at a time: a tree of partial counts (each entry counting the
// members of the block of values ending at it), so that adding, removing
// and counting each cost a few steps however many members lie between.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quernel::router {

class CountTree {
 public:
  // Empties the set and makes it hold values below `size`.
  void reset(std::size_t size) { counts_.assign(size + 1, 0); }

  // Adds `v` (`delta` 1) or removes it (`delta` -1); a member is held once.
  void add(std::size_t v, std::int32_t delta) {
    for (std::size_t i = v + 1; i < counts_.size(); i += i & (~i + 1)) counts_[i] += delta;
  }

  // The members in [lo, hi).
  std::uint64_t count(std::size_t lo, std::size_t hi) const { return hi <= lo ? 0 : below(hi) - below(lo); }

 private:
  std::uint64_t below(std::size_t end) const {
    std::int64_t sum = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1)) sum += counts_[i];
    return static_cast<std::uint64_t>(sum);
  }

  std::vector<std::int32_t> counts_;
};

}  // namespace quernel::router
