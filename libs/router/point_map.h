#pragma once
// A fast, unseeded hash map from lattice points to node indices (open
// addressing, linear probing). Lookups only: nothing iterates over it.

#include <cstdint>
#include <optional>
#include <vector>

#include "router/point.h"

namespace quernel::router {

class PointIndexMap {
 public:
  // Empties the map and makes room for `count` points without growing.
  void reset(std::size_t count);
  // Maps `p` to `index`, replacing an earlier entry for `p`.
  void insert(Point p, std::uint32_t index);
  std::optional<std::uint32_t> find(Point p) const;
  std::size_t size() const { return size_; }

 private:
  static constexpr std::uint32_t EMPTY = UINT32_MAX;
  std::size_t slot_of(std::uint64_t key) const;
  void grow();

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> values_;  // EMPTY marks a free slot
  std::size_t size_ = 0;
  int shift_ = 64;
};

}  // namespace quernel::router
