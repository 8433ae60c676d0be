#pragma once
// A stable counting sort: items put in order of a small bucket number, each
// bucket's in the order given. For lists keyed by coordinates that span few
// values, where one pass to count and one to place beat a comparison sort.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quernel::router {

// Whether `items` keys spanning [lo, hi] are few enough values to count
// into a bucket each: a table of the span costs no more than a few passes
// over the items. False for an empty span (lo > hi).
constexpr bool few_enough_buckets(std::int64_t lo, std::int64_t hi, std::size_t items) {
  return lo <= hi && hi - lo + 1 <= 4 * static_cast<std::int64_t>(items) + 1024;
}

// `out` gets the items by bucket; `starts` each bucket's first place in
// `out`, and one past the last at the end. Every `bucket_of` must be below
// `buckets`.
template <class T, class BucketOf>
void order_by_bucket(std::span<const T> items, std::size_t buckets, BucketOf&& bucket_of,
                     std::vector<std::uint32_t>& starts, std::vector<T>& out) {
  starts.assign(buckets + 1, 0);
  for (const T& item : items) ++starts[bucket_of(item) + 1];
  for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
  out.resize(items.size());
  // Each bucket's start moves on as it fills, to where the next begins...
  for (const T& item : items) out[starts[bucket_of(item)]++] = item;
  // ... so one step back gives the starts again.
  std::move_backward(starts.begin(), starts.end() - 1, starts.end());
  starts[0] = 0;
}

}  // namespace quernel::router
