#pragma once
// The keyed, insertion-ordered edge map of a materialized wire.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace quernel::editor::presentation {

// The key of one edge of a wire.
struct EdgeId {
  std::uint64_t value = 0;
  friend constexpr auto operator<=>(EdgeId, EdgeId) = default;
};

// An insertion-ordered map from `EdgeId` to a value. Wires have a handful of
// edges, so a vector of pairs beats any hashed structure here; iteration is
// in the order of insertion, which for a wire is the order of travel.
template <class V>
class IdMap {
 public:
  using value_type = std::pair<EdgeId, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using iterator = typename std::vector<value_type>::iterator;

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void reserve(std::size_t n) { entries_.reserve(n); }
  void clear() {
    entries_.clear();
    top_ = 0;
  }

  const V* find(EdgeId key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const value_type& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  V* find(EdgeId key) {
    return const_cast<V*>(std::as_const(*this).find(key));
  }

  // Replaces the value of a present key in place; appends an absent one.
  void insert(EdgeId key, V value) {
    if (V* present = find(key)) {
      *present = std::move(value);
      return;
    }
    entries_.emplace_back(key, std::move(value));
    top_ = std::max(top_, key.value);
  }

  // Removes the key, keeping the order of the others; false when absent.
  bool erase(EdgeId key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const value_type& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    if (key.value == top_) {
      top_ = 0;
      for (const auto& e : entries_) top_ = std::max(top_, e.first.value);
    }
    return true;
  }

  // Appends the value under a fresh key, one past the largest key present
  // (1 for an empty map), and returns the key.
  // The largest key is kept, so that a wire of many edges is built in
  // linear time.
  EdgeId insert_value(V value) {
    const EdgeId key{top_ + 1};
    entries_.emplace_back(key, std::move(value));
    top_ = key.value;
    return key;
  }

  friend bool operator==(const IdMap&, const IdMap&) = default;

 private:
  std::vector<value_type> entries_;
  // The largest key present; 0 when none is.
  std::uint64_t top_ = 0;
};

}  // namespace quernel::editor::presentation

template <>
struct std::hash<quernel::editor::presentation::EdgeId> {
  std::size_t operator()(quernel::editor::presentation::EdgeId id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value);
  }
};
