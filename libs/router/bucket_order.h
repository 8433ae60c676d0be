#pragma once
// A stable counting sort: items put in order of a small bucket number, each
// bucket's in the order given. For lists keyed by coordinates that span few
// values, where one pass to count and one to place beat a comparison sort.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/map_now.h"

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
  if (out.capacity() < items.size()) base::reserve_now(out, items.size());
  out.resize(items.size());
  // Each bucket's start moves on as it fills, to where the next begins...
  for (const T& item : items) out[starts[bucket_of(item)]++] = item;
  // ... so one step back gives the starts again.
  std::move_backward(starts.begin(), starts.end() - 1, starts.end());
  starts[0] = 0;
}

// Sorts the items stably by an integer key (`key_of`, 64-bit): counted
// into buckets when the keys span few enough values, else compared.
template <class T, class KeyOf>
void stable_sort_by_key(std::vector<T>& items, KeyOf&& key_of) {
  if (items.size() < 2) return;
  std::int64_t lo = key_of(items.front());
  std::int64_t hi = lo;
  for (const T& item : items) {
    const std::int64_t k = key_of(item);
    lo = std::min(lo, k);
    hi = std::max(hi, k);
  }
  if (few_enough_buckets(lo, hi, items.size())) {
    std::vector<std::uint32_t> starts;
    std::vector<T> out;
    order_by_bucket(std::span<const T>(items), static_cast<std::size_t>(hi - lo + 1),
                    [&](const T& item) { return static_cast<std::size_t>(key_of(item) - lo); }, starts, out);
    items.swap(out);
    return;
  }
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key_of(a) < key_of(b); });
}

}  // namespace quernel::router
