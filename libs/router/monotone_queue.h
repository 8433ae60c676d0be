#pragma once
// A priority queue for searches whose keys never fall below the last key
// popped: a radix heap. Pushing is constant time, and an entry with a far
// key (a reversal, say) is never touched until it is due. Entries of equal
// keys come out in push order.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace quernel::router {

class MonotoneQueue {
 public:
  void clear();
  bool empty() const { return size_ == 0; }
  // A key below the last one popped (never the case for a consistent
  // search) is taken as that key.
  void push(std::int64_t key, std::uint32_t item);
  // The entry of the smallest key, the earliest pushed among equal keys.
  std::pair<std::int64_t, std::uint32_t> pop();

 private:
  struct Entry {
    std::uint64_t key;
    std::uint64_t order_item;  // push order in the high half, item in the low half
  };
  std::size_t bucket_of(std::uint64_t key) const;
  void refill();

  // Bucket b > 0 holds keys whose highest bit differing from last_ is bit
  // b - 1; bucket 0 holds keys equal to last_, in push order from head_ on.
  std::array<std::vector<Entry>, 65> buckets_;
  std::uint64_t filled_ = 0;  // bit b - 1 set while bucket b > 0 holds entries
  std::size_t head_ = 0;
  std::uint64_t last_ = 0;
  std::uint64_t pushes_ = 0;
  std::size_t size_ = 0;
};

}  // namespace quernel::router
