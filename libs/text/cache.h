#pragma once
// Layouts already made by one shaper, keyed exactly on the text, the font
// size and the wrap width (bit patterns, not float comparison). The family
// is not part of the key: a shaper has one face. Values are held in the
// entries: a layout as a pointer shared with its users, a size as it is.
//
// The cache holds at least what the last two drawing passes used, however
// much that is: a scope of 10^5 texts drawn frame after frame finds every
// text laid out. Beyond that it keeps up to CAPACITY entries and evicts the
// least recently used. A pass is begun by whoever draws a whole scope
// (`begin_pass`); an entry used in the pass now running or in the one
// before is never evicted, so a drawing that touches its texts in the same
// order every frame does not evict, one by one, the texts it is about to
// draw. Without passes it is a plain LRU cache of CAPACITY entries.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "paint/font_spec.h"
#include "paint/text.h"

namespace quernel::text {

template <class V>
class TextCache {
 public:
  // Entries kept beyond those of the last two passes.
  static constexpr std::size_t CAPACITY = 4096;

  // The stored value, marked as used by the pass now running; null when
  // absent. It stays put until the next `put` or `clear`.
  const V* get(std::string_view text, const paint::FontSpec& font, float wrap) {
    const auto size_bits = std::bit_cast<std::uint32_t>(font.size);
    const auto wrap_bits = std::bit_cast<std::uint32_t>(wrap);
    const auto same = [&](const Entry& e) { return e.size_bits == size_bits && e.wrap_bits == wrap_bits && e.text == text; };
    // A text asked again right after itself (the labels of one wire, pins
    // of one name) is the entry just handed out, still the most recently
    // used and marked by this pass: nothing to do, nor to add to the trail.
    if (last_ != nullptr && last_->self == lru_.begin() && same(*last_)) return &last_->value;
    // A pass asks for what the pass before asked for, mostly in the same
    // order: the entry it got next is tried first, without hashing.
    if (cursor_ < last_trail_.size()) {
      Entry* guess = last_trail_[cursor_];
      if (same(*guess)) {
        ++cursor_;
        use(*guess);
        return &(last_ = guess)->value;
      }
    }
    Entry* found = find(key(text, font, wrap));
    if (found == nullptr) return nullptr;
    follow(found);
    use(*found);
    return &(last_ = found)->value;
  }

  // The stored value without marking it used; null when absent.
  const V* peek(std::string_view text, const paint::FontSpec& font, float wrap) const {
    const Entry* found = find(key(text, font, wrap));
    return found == nullptr ? nullptr : &found->value;
  }

  // Stores a value as the most recently used, replacing one under the same
  // key; first evicts the least recently used entries while the cache holds
  // CAPACITY or more and they were not used in this pass or the one before.
  void put(std::string_view text, const paint::FontSpec& font, float wrap, V value) {
    last_ = nullptr;  // it may be evicted
    const Key k = key(text, font, wrap);
    if (Entry* found = find(k)) {
      found->value = std::move(value);
      use(*found);
      return;
    }
    while (lru_.size() >= CAPACITY && !kept(lru_.back())) {
      unlink(lru_.back());
      lru_.pop_back();
    }
    lru_.push_front(Entry{std::string(k.text), k.hash, k.size_bits, k.wrap_bits, pass_, {}, std::move(value)});
    lru_.front().self = lru_.begin();
    link(&lru_.front());
    record(&lru_.front());
  }

  // Starts a drawing pass: what the pass before last used may now be evicted.
  void begin_pass() {
    ++pass_;
    last_ = nullptr;
    std::swap(last_trail_, trail_);
    trail_.clear();
    trail_.reserve(last_trail_.size());  // a pass mostly repeats the one before
    cursor_ = 0;
  }

  std::size_t size() const { return lru_.size(); }
  void clear() {
    last_ = nullptr;
    slots_.clear();
    lru_.clear();
    trail_.clear();
    last_trail_.clear();
    cursor_ = 0;
  }

 private:
  struct Key {
    std::string_view text;
    std::uint64_t hash;
    std::uint32_t size_bits;
    std::uint32_t wrap_bits;
  };
  struct Entry {
    std::string text;
    std::uint64_t hash;
    std::uint32_t size_bits;
    std::uint32_t wrap_bits;
    std::uint64_t pass;  // the last pass that used it; 0 before the first
    typename std::list<Entry>::iterator self;  // its own place in the list
    V value;
    bool matches(const Key& k) const {
      return hash == k.hash && size_bits == k.size_bits && wrap_bits == k.wrap_bits && text == k.text;
    }
  };
  // The index: open addressing with linear probing over a power-of-two
  // table at most half full, each slot holding its entry's hash, so that a
  // hit costs one slot and one entry (a node-based map walks three nodes).
  struct Slot {
    std::uint64_t hash = 0;
    Entry* entry = nullptr;  // null: empty
  };

  // Used in the pass now running or the one before (no entry is, before
  // the first pass).
  bool kept(const Entry& e) const { return e.pass != 0 && e.pass + 1 >= pass_; }

  // Marks the entry the most recently used, by the pass now running.
  void use(Entry& e) {
    if (e.self != lru_.begin()) lru_.splice(lru_.begin(), lru_, e.self);
    e.pass = pass_;
    record(&e);
  }
  // The pass's trail: the entries it used, in order, while passes are begun
  // and the trail stays within a few steps an entry. Every entry on the
  // trail of the pass before is kept, so the guesses read no evicted entry.
  void record(Entry* e) {
    if (pass_ != 0 && trail_.size() < TRAIL_PER_ENTRY * (lru_.size() + CAPACITY)) trail_.push_back(e);
  }
  // After a wrong guess: the entry found may lie a few steps on along the
  // trail (a text was added or removed); the guesses go on from after it.
  void follow(const Entry* found) {
    const std::size_t end = std::min(last_trail_.size(), cursor_ + RESYNC_STEPS);
    for (std::size_t i = cursor_; i < end; ++i) {
      if (last_trail_[i] == found) {
        cursor_ = i + 1;
        return;
      }
    }
  }
  static Key key(std::string_view text, const paint::FontSpec& font, float wrap) {
    const auto size_bits = std::bit_cast<std::uint32_t>(font.size);
    const auto wrap_bits = std::bit_cast<std::uint32_t>(wrap);
    const std::uint64_t h = std::hash<std::string_view>{}(text);
    const std::uint64_t bits = std::uint64_t{size_bits} << 32 | wrap_bits;
    return {text, h ^ (bits * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)), size_bits, wrap_bits};
  }
  std::size_t mask() const { return slots_.size() - 1; }

  Entry* find(const Key& k) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = k.hash & mask();; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.entry == nullptr) return nullptr;
      if (slot.hash == k.hash && slot.entry->matches(k)) return slot.entry;
    }
  }

  void link(Entry* e) {
    if (2 * lru_.size() > slots_.size()) {
      std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(16, 2 * slots_.size())));
      for (const Slot& slot : old)
        if (slot.entry != nullptr) place(slot);
    }
    place({e->hash, e});
  }

  void place(Slot slot) {
    std::size_t i = slot.hash & mask();
    while (slots_[i].entry != nullptr) i = (i + 1) & mask();
    slots_[i] = slot;
  }

  // Takes the entry out of the index, moving later slots of its probe run
  // back so that every lookup still finds them.
  void unlink(const Entry& e) {
    std::size_t hole = e.hash & mask();
    while (slots_[hole].entry != &e) hole = (hole + 1) & mask();
    for (std::size_t next = (hole + 1) & mask(); slots_[next].entry != nullptr; next = (next + 1) & mask()) {
      const std::size_t home = slots_[next].hash & mask();
      // The slot may fill the hole when its home lies at or before the hole
      // along its probe run.
      if (((next - home) & mask()) >= ((next - hole) & mask())) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{};
  }

  static constexpr std::size_t TRAIL_PER_ENTRY = 4;
  static constexpr std::size_t RESYNC_STEPS = 8;

  std::list<Entry> lru_;  // most recently used first
  std::vector<Slot> slots_;
  std::uint64_t pass_ = 0;
  std::vector<Entry*> trail_;       // the pass now running
  std::vector<Entry*> last_trail_;  // the pass before
  std::size_t cursor_ = 0;          // the next guess along the pass before's trail
  Entry* last_ = nullptr;           // the entry `get` handed out last, in this pass
};

using LayoutCache = TextCache<std::shared_ptr<const paint::Layout>>;

}  // namespace quernel::text
