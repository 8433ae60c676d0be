#pragma once
// Layouts already made by one shaper, keyed exactly on the text, the font
// size and the wrap width (bit patterns, not float comparison). The family
// is not part of the key: a shaper has one face. Layouts are shared, never
// copied out.
//
// The cache holds at least what the last two drawing passes used, however
// much that is: a scope of 10^5 texts drawn frame after frame finds every
// text laid out. Beyond that it keeps up to CAPACITY entries and evicts the
// least recently used. A pass is begun by whoever draws a whole scope
// (`begin_pass`); an entry used in the pass now running or in the one
// before is never evicted, so a drawing that touches its texts in the same
// order every frame does not evict, one by one, the texts it is about to
// draw. Without passes it is a plain LRU cache of CAPACITY entries.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "paint/font_spec.h"
#include "paint/text.h"

namespace quernel::text {

template <class V>
class TextCache {
 public:
  // Entries kept beyond those of the last two passes.
  static constexpr std::size_t CAPACITY = 4096;

  // The stored value, marked as used by the pass now running; null when absent.
  std::shared_ptr<const V> get(std::string_view text, const paint::FontSpec& font, float wrap) {
    const auto found = map_.find(key(text, font, wrap));
    if (found == map_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, found->second);
    found->second->pass = pass_;
    return found->second->value;
  }

  // The stored value without marking it used; null when absent.
  std::shared_ptr<const V> peek(std::string_view text, const paint::FontSpec& font, float wrap) const {
    const auto found = map_.find(key(text, font, wrap));
    return found == map_.end() ? nullptr : found->second->value;
  }

  // Stores a value as the most recently used, replacing one under the same
  // key; first evicts the least recently used entries while the cache holds
  // CAPACITY or more and they were not used in this pass or the one before.
  void put(std::string_view text, const paint::FontSpec& font, float wrap, std::shared_ptr<const V> value) {
    const KeyView k = key(text, font, wrap);
    if (const auto found = map_.find(k); found != map_.end()) {
      lru_.splice(lru_.begin(), lru_, found->second);
      found->second->value = std::move(value);
      found->second->pass = pass_;
      return;
    }
    while (map_.size() >= CAPACITY && !kept(lru_.back())) {
      map_.erase(KeyView(lru_.back()));
      lru_.pop_back();
    }
    lru_.push_front(Entry{std::string(k.text), k.size_bits, k.wrap_bits, std::move(value), pass_});
    map_.emplace(KeyView(lru_.front()), lru_.begin());
  }

  // Starts a drawing pass: what the pass before last used may now be evicted.
  void begin_pass() { ++pass_; }

  std::size_t size() const { return map_.size(); }
  void clear() {
    map_.clear();
    lru_.clear();
  }

 private:
  struct KeyView {
    std::string_view text;
    std::uint32_t size_bits;
    std::uint32_t wrap_bits;
  };
  struct Entry {
    std::string text;  // list nodes stay put, so the map's views of it hold
    std::uint32_t size_bits;
    std::uint32_t wrap_bits;
    std::shared_ptr<const V> value;
    std::uint64_t pass;  // the last pass that used it; 0 before the first
    explicit operator KeyView() const { return {text, size_bits, wrap_bits}; }
  };
  struct Hash {
    std::size_t operator()(KeyView k) const {
      const std::size_t h = std::hash<std::string_view>{}(k.text);
      const std::uint64_t bits = std::uint64_t{k.size_bits} << 32 | k.wrap_bits;
      return h ^ (bits * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    }
  };
  struct Equal {
    bool operator()(KeyView a, KeyView b) const {
      return a.size_bits == b.size_bits && a.wrap_bits == b.wrap_bits && a.text == b.text;
    }
  };
  // Used in the pass now running or the one before (no entry is, before
  // the first pass).
  bool kept(const Entry& e) const { return e.pass != 0 && e.pass + 1 >= pass_; }
  static KeyView key(std::string_view text, const paint::FontSpec& font, float wrap) {
    return {text, std::bit_cast<std::uint32_t>(font.size), std::bit_cast<std::uint32_t>(wrap)};
  }

  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<KeyView, typename std::list<Entry>::iterator, Hash, Equal> map_;
  std::uint64_t pass_ = 0;
};

using LayoutCache = TextCache<paint::Layout>;

}  // namespace quernel::text
