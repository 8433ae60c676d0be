/*
 * A radix heap: push files each entry by the highest bit where its key differs from last_, and pop
 * takes bucket 0 from head_ on. When bucket 0 is used up, refill empties the lowest filled bucket,
 * makes its smallest key last_, and refiles its entries, which then land in lower buckets.
 */
#include "router/monotone_queue.h"

#include <algorithm>
#include <bit>

#include "base/assert.h"

namespace quernel::router {

void MonotoneQueue::clear() {
  buckets_[0].clear();
  // Only buckets flagged in filled_ can hold entries, so clearing walks the set bits, dropping the
  // lowest each step.
  for (std::uint64_t f = filled_; f != 0; f &= f - 1) buckets_[static_cast<std::size_t>(std::countr_zero(f)) + 1].clear();
  filled_ = 0;
  head_ = 0;
  last_ = 0;
  pushes_ = 0;
  size_ = 0;
}

std::size_t MonotoneQueue::bucket_of(std::uint64_t key) const {
  // For example, with last_ 4 and key 6 the XOR is 2, whose highest bit is bit 1, so the key goes
  // to bucket 2.
  return key == last_ ? 0 : static_cast<std::size_t>(64 - std::countl_zero(key ^ last_));
}

void MonotoneQueue::push(std::int64_t key, std::uint32_t item) {
  // A filed key is never below last_, as bucket_of needs: with last_ 5, a key of 3 is filed as 5.
  const std::uint64_t k = key < 0 ? last_ : std::max(static_cast<std::uint64_t>(key), last_);
  // Push orders stay below 2^32: callers push fewer entries per search.
  const std::size_t b = bucket_of(k);
  buckets_[b].push_back(Entry{k, (pushes_++ << 32) | item});
  if (b > 0) filled_ |= std::uint64_t{1} << (b - 1);
  ++size_;
}

void MonotoneQueue::refill() {
  buckets_[0].clear();
  head_ = 0;
  // The lowest filled bucket holds the smallest keys outside bucket 0.
  const std::size_t b = static_cast<std::size_t>(std::countr_zero(filled_)) + 1;
  filled_ &= filled_ - 1;
  std::vector<Entry> moving = std::move(buckets_[b]);
  buckets_[b].clear();
  last_ = std::min_element(moving.begin(), moving.end(), [](const Entry& x, const Entry& y) {
            return x.key < y.key;
          })->key;
  for (const Entry& e : moving) {
    const std::size_t to = bucket_of(e.key);
    buckets_[to].push_back(e);
    if (to > 0) filled_ |= std::uint64_t{1} << (to - 1);
  }
  // Bucket 0 gathered entries pushed at different times: restore push order.
  if (buckets_[0].size() > 1) std::sort(buckets_[0].begin(), buckets_[0].end(),
            [](const Entry& x, const Entry& y) { return x.order_item < y.order_item; });
  moving.clear();
  buckets_[b] = std::move(moving);  // keep the capacity
}

std::pair<std::int64_t, std::uint32_t> MonotoneQueue::pop() {
  QUERNEL_DEBUG_ASSERT(size_ > 0, "pop from a non-empty queue");
  if (head_ == buckets_[0].size()) refill();
  const Entry e = buckets_[0][head_++];
  --size_;
  return {static_cast<std::int64_t>(e.key), static_cast<std::uint32_t>(e.order_item)};
}

}  // namespace quernel::router
