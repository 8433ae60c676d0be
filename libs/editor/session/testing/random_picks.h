#pragma once
// The seeded choices of the session tests that replay random edits: a whole
// number below a bound, a length in whole cells, one item of a list, a few
// distinct items of a list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "geom/grid.h"

namespace quernel::editor::testing {

class RandomPicks {
 public:
  explicit RandomPicks(std::uint32_t seed) : rng_(seed) {}

  // 0 to n - 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // lo to hi whole cells, in pixels.
  float cells(int lo, int hi) { return geom::grid::cells_to_px(std::uniform_int_distribution<int>(lo, hi)(rng_)); }
  template <class T>
  const T& one_of(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
  }
  // Up to `most` distinct items, in a shuffled order.
  template <class T>
  std::vector<T> some_of(std::vector<T> items, int most) {
    std::shuffle(items.begin(), items.end(), rng_);
    if (most >= 0 && static_cast<std::size_t>(most) < items.size()) items.resize(static_cast<std::size_t>(most));
    return items;
  }
  std::mt19937& engine() { return rng_; }

 private:
  std::mt19937 rng_;
};

}  // namespace quernel::editor::testing
