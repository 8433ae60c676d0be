#pragma once
// The first entry naming a key in a borrowed list of (key, value) pairs, for
// a caller that asks once for each item of another long list: a short list
// is scanned, a long one searched through its keys sorted once.

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace quernel::base {

template <class Key, class Value>
class FirstEntry {
 public:
  explicit FirstEntry(std::span<const std::pair<Key, Value>> entries) : entries_(entries) {
    if (entries.size() <= SCANNED) return;
    sorted_.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) sorted_.emplace_back(entries[i].first, i);
    // By key, then by place: of equal keys the first listed leads.
    std::ranges::sort(sorted_);
  }

  // The value of the first entry whose key equals `key`; null when none.
  const Value* find(const Key& key) const {
    if (entries_.size() <= SCANNED) {
      const auto it = std::ranges::find(entries_, key, &std::pair<Key, Value>::first);
      return it == entries_.end() ? nullptr : &it->second;
    }
    const auto it = std::ranges::lower_bound(sorted_, key, {}, &std::pair<Key, std::size_t>::first);
    return it == sorted_.end() || !(it->first == key) ? nullptr : &entries_[it->second].second;
  }

 private:
  // Up to this many entries a scan costs no more than the search.
  static constexpr std::size_t SCANNED = 16;
  std::span<const std::pair<Key, Value>> entries_;
  std::vector<std::pair<Key, std::size_t>> sorted_;
};

}  // namespace quernel::base
