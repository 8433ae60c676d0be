#pragma once
// A priority queue by whole units of cost (1.0 = 1 << 24), in no order
// within a unit: a ring of one bucket per unit for the units just ahead, and
// a list of the farther ones, moved into the ring when the ring reaches
// them (Dial's buckets). For searches that may take the entries of one unit
// in any order: where every step costs at least one unit, or where what is
// taken too early is taken again.
//
// The buckets are lists threaded through one array of entries, which only
// grows until the queue is cleared: pushing writes the next entry in line,
// and nothing is allocated per bucket.
//
// Costs often climb by hundreds of units at a step (a wire crossed, a
// moat), leaving most buckets between two entries empty: a bitmap of the
// filled buckets lets a pop jump to the next filled one instead of walking
// the empty ones unit by unit, in the same order.
//
// Far entries (a reversal, say, thousands of units ahead) are often never
// taken: they are set aside unsorted, which costs nothing until the ring
// reaches the nearest of them. Then every far entry within the ring's reach
// moves in at once, so each far entry is looked at once per ring's length
// of units crossed.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quernel::router {

class UnitQueue {
 public:
  static constexpr std::uint64_t RING = 1024;  // buckets for the units just ahead
  // The whole unit a key falls in; negative keys in unit 0.
  static std::uint64_t unit_of(std::int64_t key) { return key < 0 ? 0 : static_cast<std::uint64_t>(key) >> 24; }
  // The least key in a unit.
  static std::int64_t unit_start(std::uint64_t unit) { return static_cast<std::int64_t>(unit << 24); }

  UnitQueue() : heads_(RING, NIL) {}
  void clear() {
    entries_.clear();
    std::fill(heads_.begin(), heads_.end(), NIL);
    filled_ = {};
    far_.clear();
    far_unit_ = NO_UNIT;
    in_ring_ = 0;
    unit_ = 0;
  }
  bool empty() const { return in_ring_ == 0 && far_.empty(); }
  // A key below the unit being taken is taken in it.
  void push(std::int64_t key, std::uint32_t item) {
    const std::uint64_t u = std::max(unit_of(key), unit_);
    if (u - unit_ < RING) {
      put(u, key, item);
    } else {
      far_.push_back({key, item});
      far_unit_ = std::min(far_unit_, u);
    }
  }
  std::pair<std::int64_t, std::uint32_t> pop() {
    if (heads_[unit_ % RING] == NIL) walk_to_filled();
    const std::size_t bucket = unit_ % RING;
    std::uint32_t& head = heads_[bucket];
    const Entry& e = entries_[head];
    head = e.next;
    if (head == NIL) filled_[bucket / 64] &= ~(std::uint64_t{1} << (bucket % 64));
    --in_ring_;
    return {e.key, e.item};
  }
  // The item the next pop takes when it lies in the unit being taken, else
  // none: lets a search fetch what that item needs ahead of time.
  std::optional<std::uint32_t> next_in_unit() const {
    const std::uint32_t head = heads_[unit_ % RING];
    if (head == NIL) return std::nullopt;
    return entries_[head].item;
  }

 private:
  static constexpr std::uint64_t NO_UNIT = std::numeric_limits<std::uint64_t>::max();
  static constexpr std::uint32_t NIL = std::numeric_limits<std::uint32_t>::max();

  struct Entry {
    std::int64_t key;
    std::uint32_t item;
    std::uint32_t next;  // the entry below it in its bucket, or NIL
  };

  void put(std::uint64_t unit, std::int64_t key, std::uint32_t item) {
    const std::size_t bucket = unit % RING;
    std::uint32_t& head = heads_[bucket];
    entries_.push_back({key, item, head});
    head = static_cast<std::uint32_t>(entries_.size() - 1);
    filled_[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
    ++in_ring_;
  }
  // On to the next unit with an entry, past empty ones: kept out of `pop`,
  // which then stays small enough to sit in a search's loop.
  [[gnu::noinline]] void walk_to_filled() {
    while (heads_[unit_ % RING] == NIL) {
      // The far entries move in when the walk reaches their nearest unit,
      // before any filled bucket beyond it.
      unit_ = in_ring_ == 0 ? far_unit_ : std::min(unit_ + units_to_next_filled(), far_unit_);
      if (unit_ == far_unit_) take_in_far();
    }
  }
  // Units from the one being taken to the nearest filled bucket after it,
  // which some entry in the ring fills: every ring entry lies less than a
  // ring's length ahead, so the buckets are searched once round from here.
  std::uint64_t units_to_next_filled() const {
    const std::size_t at = unit_ % RING;
    std::size_t word = at / 64;
    std::uint64_t bits = filled_[word] & (~std::uint64_t{0} << (at % 64));
    for (std::size_t seen = 0; seen <= WORDS; ++seen) {
      if (bits != 0) {
        const std::size_t bucket = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        return (bucket + RING - at) % RING;
      }
      word = (word + 1) % WORDS;
      bits = filled_[word];
    }
    return RING;  // not reached while the ring holds an entry
  }
  // Moves every far entry the ring now reaches into it.
  void take_in_far() {
    far_unit_ = NO_UNIT;
    std::size_t kept = 0;
    for (const auto& [key, item] : far_) {
      const std::uint64_t u = unit_of(key);
      if (u - unit_ < RING) {
        put(u, key, item);
      } else {
        far_[kept++] = {key, item};
        far_unit_ = std::min(far_unit_, u);
      }
    }
    far_.resize(kept);
  }

  std::vector<Entry> entries_;         // every entry put in the ring since the last clear
  std::vector<std::uint32_t> heads_;   // per bucket, its top entry, or NIL
  static constexpr std::size_t WORDS = RING / 64;
  static_assert(RING % 64 == 0, "the bitmap covers the ring in whole words");
  std::array<std::uint64_t, WORDS> filled_{};  // per bucket, a bit set while it holds an entry
  std::vector<std::pair<std::int64_t, std::uint32_t>> far_;  // units RING or more ahead when pushed, unsorted
  std::uint64_t far_unit_ = NO_UNIT;  // the nearest unit in far_
  std::size_t in_ring_ = 0;
  std::uint64_t unit_ = 0;
};

}  // namespace quernel::router
