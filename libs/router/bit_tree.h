#pragma once
// A set of small integers below a fixed size that finds the next member at
// or after a value quickly however sparse the set: a tree of 64-bit words,
// each bit of a level telling whether the word below it holds any member.

#include <bit>
#include <cstdint>
#include <vector>

namespace quernel::router {

class BitTree {
 public:
  // Empties the set and makes it hold values below `size`.
  void reset(std::size_t size) {
    levels_.clear();
    std::size_t words = (size + 63) / 64;
    do {
      levels_.emplace_back(words, 0);
      words = (words + 63) / 64;
    } while (levels_.back().size() > 1);
  }

  void insert(std::size_t v) {
    for (auto& level : levels_) {
      const std::uint64_t bit = std::uint64_t{1} << (v % 64);
      const bool was_empty = level[v / 64] == 0;
      level[v / 64] |= bit;
      if (!was_empty) return;
      v /= 64;
    }
  }

  void erase(std::size_t v) {
    for (auto& level : levels_) {
      level[v / 64] &= ~(std::uint64_t{1} << (v % 64));
      if (level[v / 64] != 0) return;
      v /= 64;
    }
  }

  // The smallest member at or after v, or NONE.
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::size_t next(std::size_t v) const {
    std::size_t depth = 0;
    // Climb while the rest of the word at this level is empty.
    for (;; ++depth) {
      if (depth == levels_.size()) return NONE;
      const std::vector<std::uint64_t>& level = levels_[depth];
      if (v / 64 >= level.size()) return NONE;
      const std::uint64_t rest = level[v / 64] & (~std::uint64_t{0} << (v % 64));
      if (rest != 0) {
        v = (v / 64) * 64 + static_cast<std::size_t>(std::countr_zero(rest));
        break;
      }
      v = v / 64 + 1;
    }
    // Descend along the first member.
    while (depth-- > 0) v = v * 64 + static_cast<std::size_t>(std::countr_zero(levels_[depth][v]));
    return v;
  }

 private:
  std::vector<std::vector<std::uint64_t>> levels_;  // levels_[0] holds the members
};

}  // namespace quernel::router
