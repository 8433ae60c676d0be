#pragma once
// An unordered map whose copies share their contents until one of them is
// written.
//
// The entries are spread over a fixed number of shards by the key's hash,
// each shard an unordered map with a count of the maps holding it. Copying
// the map copies the shard pointers; writing through a copy first copies the
// one shard the key falls in when another map still holds it. An index
// copied for a gesture's prediction thus costs a few dozen pointers, and a
// patch that refiles a handful of members copies a handful of shards.
//
// Iteration runs shard by shard, each in its map's order: no order a caller
// may rely on, as with any unordered map.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/counted_ptr.h"

namespace quernel::doc {

template <class K, class V>
class CowMap {
 public:
  static constexpr std::size_t SHARDS = 64;

 private:
  using Inner = std::unordered_map<K, V>;
  struct Shard {
    mutable std::atomic<std::uint32_t> refs{1};
    Inner map;
  };

  using ShardPtr = CountedPtr<Shard>;

  // The shard for writing: copied first unless this map is its only holder.
  static Shard& own(ShardPtr& shard) {
    if (!shard) {
      shard = ShardPtr::adopt(new Shard);
    } else if (!shard.sole()) {
      shard = ShardPtr::adopt(new Shard{{1}, shard->map});
    }
    return *shard;
  }

  static std::size_t shard_of(const K& key) { return std::hash<K>{}(key) % SHARDS; }

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CowMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return *at_; }
    pointer operator->() const { return &*at_; }
    const_iterator& operator++() {
      ++at_;
      settle();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.shard_ == b.shard_ && (a.shard_ == SHARDS || a.at_ == b.at_);
    }

   private:
    friend class CowMap;
    const_iterator(const CowMap* map, std::size_t shard) : map_(map), shard_(shard) {
      if (shard_ < SHARDS) enter();
    }
    // Opens the current shard, or the next one that holds anything.
    void enter() {
      for (; shard_ < SHARDS; ++shard_) {
        const Shard* s = map_->shards_[shard_].get();
        if (s != nullptr && !s->map.empty()) {
          at_ = s->map.begin();
          return;
        }
      }
    }
    // Moves on to the next shard once the current one is done.
    void settle() {
      if (at_ != map_->shards_[shard_].get()->map.end()) return;
      ++shard_;
      enter();
    }
    const CowMap* map_ = nullptr;
    std::size_t shard_ = SHARDS;
    typename Inner::const_iterator at_{};
  };

  CowMap() = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, SHARDS); }

  // The value under the key, or null.
  const V* find(const K& key) const {
    const Shard* s = shards_[shard_of(key)].get();
    if (s == nullptr) return nullptr;
    const auto it = s->map.find(key);
    return it == s->map.end() ? nullptr : &it->second;
  }
  bool contains(const K& key) const { return find(key) != nullptr; }

  // The value under the key for writing, or null; a shard is copied only
  // when the key is there.
  V* find_mut(const K& key) {
    ShardPtr& shard = shards_[shard_of(key)];
    if (shard.sole()) {
      // Held by this map alone: written in place, asked once.
      const auto it = shard->map.find(key);
      return it == shard->map.end() ? nullptr : &it->second;
    }
    if (find(key) == nullptr) return nullptr;
    return &own(shard).map.find(key)->second;
  }

  // The value under the key, a default one inserted when there was none.
  V& operator[](const K& key) { return try_emplace(key).first; }

  // Inserts a default value unless the key is there; the value and whether
  // it was inserted.
  std::pair<V&, bool> try_emplace(const K& key) {
    Inner& map = own(shards_[shard_of(key)]).map;
    const auto [it, inserted] = map.try_emplace(key);
    size_ += inserted;
    return {it->second, inserted};
  }

  // `try_emplace` of each key, shard by shard: one shard's table stays in
  // cache while its keys go in, however many keys there are.
  void try_emplace_each(std::span<const K> keys) {
    std::array<std::size_t, SHARDS + 1> starts{};
    for (const K& key : keys) ++starts[shard_of(key) + 1];
    for (std::size_t i = 1; i <= SHARDS; ++i) starts[i] += starts[i - 1];
    std::vector<K> sorted(keys.size());
    std::array<std::size_t, SHARDS> at{};
    std::copy(starts.begin(), starts.end() - 1, at.begin());
    for (const K& key : keys) sorted[at[shard_of(key)]++] = key;
    for (std::size_t i = 0; i < SHARDS; ++i) {
      if (starts[i] == starts[i + 1]) continue;
      Inner& map = own(shards_[i]).map;
      for (std::size_t k = starts[i]; k < starts[i + 1]; ++k) size_ += map.try_emplace(sorted[k]).second;
    }
  }

  // Removes the entry under the key; false when there was none.
  bool erase(const K& key) {
    if (find(key) == nullptr) return false;
    own(shards_[shard_of(key)]).map.erase(key);
    --size_;
    return true;
  }

  void clear() {
    shards_ = {};
    size_ = 0;
  }

  // Room for about `n` entries in all, spread over the shards.
  void reserve(std::size_t n) {
    if (n < SHARDS) return;
    for (ShardPtr& s : shards_) own(s).map.reserve(n / SHARDS + 1);
  }

  // Same entries, whatever the order.
  friend bool operator==(const CowMap& a, const CowMap& b) {
    if (a.size_ != b.size_) return false;
    static const Inner none;
    for (std::size_t i = 0; i < SHARDS; ++i) {
      const Shard* x = a.shards_[i].get();
      const Shard* y = b.shards_[i].get();
      if (x == y) continue;
      if ((x == nullptr ? none : x->map) != (y == nullptr ? none : y->map)) return false;
    }
    return true;
  }

 private:
  std::array<ShardPtr, SHARDS> shards_{};
  std::size_t size_ = 0;
};

}  // namespace quernel::doc
