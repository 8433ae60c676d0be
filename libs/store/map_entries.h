#pragma once
// The entries of one keyed map of a document file, gathered as they are
// read. A key met again replaces its entry at once, so that a file repeating
// one key a million times holds one entry, not a million; the entries come
// out in ascending key order, ready for a linear-time build.

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace quernel::store {

template <class Key, class Value>
class MapEntries {
 public:
  // Files the value under the key, replacing any value filed there.
  void put(Key key, Value value) {
    // Keys usually ascend: they go on the end. A key below the last one is
    // either replaced where it stands or kept aside; every key kept aside is
    // below the last key, so a key above it is never among them.
    if (ascending_.empty() || ascending_.back().first < key) {
      ascending_.emplace_back(std::move(key), std::move(value));
      return;
    }
    const auto at = std::lower_bound(ascending_.begin(), ascending_.end(), key,
                                     [](const auto& entry, const Key& k) { return entry.first < k; });
    if (at != ascending_.end() && !(key < at->first)) {
      at->second = std::move(value);
      return;
    }
    aside_.insert_or_assign(std::move(key), std::move(value));
  }

  // Every entry in ascending key order.
  std::vector<std::pair<Key, Value>> take() && {
    if (aside_.empty()) return std::move(ascending_);
    std::vector<std::pair<Key, Value>> merged;
    merged.reserve(ascending_.size() + aside_.size());
    auto other = aside_.begin();
    for (auto& entry : ascending_) {
      for (; other != aside_.end() && other->first < entry.first; ++other)
        merged.emplace_back(other->first, std::move(other->second));
      merged.push_back(std::move(entry));
    }
    for (; other != aside_.end(); ++other) merged.emplace_back(other->first, std::move(other->second));
    return merged;
  }

 private:
  std::vector<std::pair<Key, Value>> ascending_;
  std::map<Key, Value> aside_;
};

}  // namespace quernel::store
