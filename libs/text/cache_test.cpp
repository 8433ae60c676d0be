#include "text/cache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "text/shaper.h"

namespace quernel::text {
namespace {

using paint::FontSpec;

const FontSpec FONT12{paint::ProportionalFamily{}, 12.0f};

std::shared_ptr<const paint::Layout> sized(float w) {
  return std::make_shared<const paint::Layout>(paint::Layout{{}, {w, 1.0f}});
}

TEST(LayoutCache, KeysAreExactBitPatterns) {
  LayoutCache cache;
  cache.put("a", FONT12, 0.0f, sized(1));
  cache.put("a", FONT12, -0.0f, sized(2));  // a different key, though -0 == 0
  cache.put("a", FONT12, std::nanf(""), sized(3));
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ((*cache.get("a", FONT12, 0.0f))->size.x, 1.0f);
  EXPECT_EQ((*cache.get("a", FONT12, -0.0f))->size.x, 2.0f);
  EXPECT_EQ((*cache.get("a", FONT12, std::nanf("")))->size.x, 3.0f);  // found by its bits
  EXPECT_EQ(cache.get("a", FontSpec{paint::ProportionalFamily{}, 12.5f}, 0.0f), nullptr);
  EXPECT_EQ(cache.get("A", FONT12, 0.0f), nullptr);

  // The family is not part of the key.
  const FontSpec named{paint::NamedFamily{std::make_shared<const std::string>("Canvas")}, 12.0f};
  EXPECT_EQ((*cache.get("a", named, 0.0f))->size.x, 1.0f);

  cache.put("a", named, 0.0f, sized(4));  // replaces
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ((*cache.get("a", FONT12, 0.0f))->size.x, 4.0f);
}

// Whether each of texts "0" to "n-1" is held.
std::vector<bool> held(const LayoutCache& cache, std::size_t n) {
  std::vector<bool> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(cache.peek(std::to_string(i), FONT12, 0.0f) != nullptr);
  return out;
}

TEST(LayoutCache, EvictsTheLeastRecentlyUsedBeyondCapacity) {
  constexpr std::size_t N = LayoutCache::CAPACITY;
  LayoutCache cache;
  for (std::size_t i = 0; i < N; ++i) cache.put(std::to_string(i), FONT12, 0.0f, sized(1));
  ASSERT_NE(cache.get("0", FONT12, 0.0f), nullptr);  // "0" is now the most recently used

  cache.put("new", FONT12, 0.0f, sized(2));
  EXPECT_EQ(cache.size(), N);
  const std::vector<bool> after = held(cache, N);
  EXPECT_TRUE(after[0]);
  EXPECT_FALSE(after[1]);  // the least recently used went
  EXPECT_TRUE(after[2]);
  // Replacing an entry of a full cache evicts nothing.
  cache.put("2", FONT12, 0.0f, sized(3));
  EXPECT_EQ(cache.size(), N);
  EXPECT_EQ((*cache.peek("2", FONT12, 0.0f))->size.x, 3.0f);
}

TEST(LayoutCache, KeepsWhatTheLastTwoPassesUsed) {
  constexpr std::size_t N = LayoutCache::CAPACITY + 1000;
  LayoutCache cache;
  cache.begin_pass();
  for (std::size_t i = 0; i < N; ++i) cache.put(std::to_string(i), FONT12, 0.0f, sized(1));
  EXPECT_EQ(cache.size(), N);  // all of them used by this pass

  // The next pass uses them again, in the same order: all are there.
  cache.begin_pass();
  for (std::size_t i = 0; i < N; ++i) ASSERT_NE(cache.get(std::to_string(i), FONT12, 0.0f), nullptr) << i;
  // A new text in the pass after: the entries of the pass before stay.
  cache.begin_pass();
  cache.put("new", FONT12, 0.0f, sized(2));
  EXPECT_EQ(cache.size(), N + 1);

  // Two passes on, those are fair game again: a new text brings the cache
  // back to its capacity, evicting the least recently used first.
  cache.begin_pass();
  cache.put("newer", FONT12, 0.0f, sized(3));
  EXPECT_EQ(cache.size(), LayoutCache::CAPACITY);
  const std::vector<bool> after = held(cache, N);
  const std::size_t evicted = N + 2 - LayoutCache::CAPACITY;  // "new" and "newer" stay
  for (std::size_t i = 0; i < N; ++i) ASSERT_EQ(after[i], i >= evicted) << i;
  EXPECT_NE(cache.peek("new", FONT12, 0.0f), nullptr);
  EXPECT_NE(cache.peek("newer", FONT12, 0.0f), nullptr);
}

// The cache's rules kept plainly: a list, most recently used first, and an
// ordered map into it.
class PlainCache {
 public:
  using Key = std::tuple<std::string, std::uint32_t, std::uint32_t>;
  const int* get(const Key& k) {
    const auto found = where_.find(k);
    if (found == where_.end()) return nullptr;
    found->second->pass = pass_;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->value;
  }
  const int* peek(const Key& k) const {
    const auto found = where_.find(k);
    return found == where_.end() ? nullptr : &found->second->value;
  }
  void put(const Key& k, int value) {
    if (get(k)) {
      entries_.front().value = value;
      return;
    }
    while (entries_.size() >= TextCache<int>::CAPACITY && !kept(entries_.back())) {
      where_.erase(entries_.back().key);
      entries_.pop_back();
    }
    entries_.push_front({k, value, pass_});
    where_[k] = entries_.begin();
  }
  void begin_pass() { ++pass_; }
  void clear() {
    entries_.clear();
    where_.clear();
  }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Key key;
    int value;
    std::uint64_t pass;
  };
  bool kept(const Entry& e) const { return e.pass != 0 && e.pass + 1 >= pass_; }
  std::list<Entry> entries_;
  std::map<Key, std::list<Entry>::iterator> where_;
  std::uint64_t pass_ = 0;
};

TEST(LayoutCache, RandomCallsAnswerAsThePlainRulesDo) {
  // Texts enough to pass the capacity, drawn now from a few and now from
  // all, sizes and wrap widths whose bits differ though some compare equal;
  // passes begun now and then, one clear.
  std::mt19937 random(49);
  const float wraps[] = {0.0f, -0.0f, 100.0f, std::nanf("")};
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  TextCache<int> cache;
  PlainCache plain;
  bool full = false;
  std::string text;
  FontSpec font;
  float wrap = 0.0f;
  for (int step = 0; step < 60'000; ++step) {
    // Now and then the call before asked again, as a wire's labels do.
    if (step == 0 || pick(5) != 0) {
      const std::uint32_t pool = pick(4) == 0 ? 50 : 6'000;
      text = "t" + std::to_string(pick(pool));
      font = FontSpec{paint::ProportionalFamily{}, pick(2) == 0 ? 12.0f : 13.0f};
      wrap = wraps[pick(4)];
    }
    const PlainCache::Key key{text, std::bit_cast<std::uint32_t>(font.size), std::bit_cast<std::uint32_t>(wrap)};
    const std::uint32_t call = pick(100);
    if (call < 50) {
      const bool marks = call < 45;
      const int* got = marks ? cache.get(text, font, wrap) : cache.peek(text, font, wrap);
      const int* want = marks ? plain.get(key) : plain.peek(key);
      ASSERT_EQ(got == nullptr, want == nullptr) << step;
      if (got) {
        ASSERT_EQ(*got, *want) << step;
      }
    } else if (call < 98) {
      cache.put(text, font, wrap, step);
      plain.put(key, step);
    } else {
      cache.begin_pass();
      plain.begin_pass();
    }
    if (step == 30'000) {
      cache.clear();
      plain.clear();
    }
    ASSERT_EQ(cache.size(), plain.size()) << step;
    full = full || cache.size() == TextCache<int>::CAPACITY;
  }
  EXPECT_TRUE(full);  // evictions were tried
}

TEST(LayoutCache, PassesRepeatingTheirCallsAnswerAsThePlainRulesDo) {
  // A drawing's calls, pass after pass, mostly in the order of the pass
  // before: some calls dropped, new texts slipped in, now and then two
  // calls swapped; more texts than the capacity, and one pass of other
  // texts that lets the first ones be evicted.
  std::mt19937 random(4949);
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  struct Call {
    std::string text;
    float wrap;
  };
  std::vector<Call> calls;
  for (std::uint32_t i = 0; i < 6'000; ++i) {
    calls.push_back({"0", 1e30f});
    const std::string text = "text " + std::to_string(i);
    const float wrap = pick(3) == 0 ? 50.0f : 80.0f;
    calls.push_back({text, wrap});
    calls.push_back({text, wrap});
  }
  TextCache<int> cache;
  PlainCache plain;
  int next_value = 0;
  for (int pass = 0; pass < 8; ++pass) {
    cache.begin_pass();
    plain.begin_pass();
    if (pass == 5) {
      // A pass over other texts: two passes on, the first ones may go.
      for (std::uint32_t i = 0; i < 3'000; ++i) calls[3 * i + 1].text = calls[3 * i + 2].text = "other " + std::to_string(i);
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const Call& call = calls[i];
      const FontSpec font{paint::ProportionalFamily{}, 12.0f};
      const PlainCache::Key key{call.text, std::bit_cast<std::uint32_t>(font.size), std::bit_cast<std::uint32_t>(call.wrap)};
      const int* got = cache.get(call.text, font, call.wrap);
      const int* want = plain.get(key);
      ASSERT_EQ(got == nullptr, want == nullptr) << pass << " " << i;
      if (got) {
        ASSERT_EQ(*got, *want) << pass << " " << i;
      } else {
        cache.put(call.text, font, call.wrap, next_value);
        plain.put(key, next_value);
        ++next_value;
      }
      ASSERT_EQ(cache.size(), plain.size()) << pass << " " << i;
    }
    // The next pass's order: a few calls dropped, new ones slipped in,
    // neighbours swapped.
    for (int edit = 0; edit < 200; ++edit) {
      const std::size_t at = pick(static_cast<std::uint32_t>(calls.size() - 1));
      switch (pick(3)) {
        case 0: calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 1: calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(at), Call{"new " + std::to_string(pick(100'000)), 80.0f}); break;
        default: std::swap(calls[at], calls[at + 1]); break;
      }
    }
  }
}

TEST(LayoutCache, ShaperLaysOutOnceAndSharesWhatItLaidOut) {
  const auto shaper = Shaper::create(1);
  const auto first = shaper->shared_layout("Forum", FONT12, 100.0f);
  EXPECT_EQ(shaper->cache().size(), 1u);
  const FontSpec other_family{paint::MonospaceFamily{}, 12.0f};
  EXPECT_EQ(shaper->shared_layout("Forum", other_family, 100.0f), first);  // the same entry, not a copy
  EXPECT_EQ(shaper->layout("Forum", FONT12, 100.0f), *first);
  EXPECT_EQ(shaper->layout_size("Forum", FONT12, 100.0f), first->size);
  EXPECT_EQ(shaper->cache().size(), 1u);

  // Without passes, the 4097th distinct text evicts the least recently used.
  for (std::size_t i = 1; i < LayoutCache::CAPACITY; ++i) shaper->layout(std::to_string(i), FONT12, 100.0f);
  EXPECT_EQ(shaper->cache().size(), LayoutCache::CAPACITY);
  shaper->layout("one more", FONT12, 100.0f);
  EXPECT_EQ(shaper->cache().size(), LayoutCache::CAPACITY);
  EXPECT_EQ(shaper->cache().peek("Forum", FONT12, 100.0f), nullptr);
  EXPECT_NE(shaper->cache().peek("one more", FONT12, 100.0f), nullptr);

  shaper->clear_cache();
  EXPECT_EQ(shaper->cache().size(), 0u);
}

TEST(LayoutCache, PassesOverManyTextsShapeThemOnce) {
  // Three passes over more texts than the capacity, as a scope of many text
  // boxes is drawn frame after frame: the later passes get the very layouts
  // the first made, which are those a fresh shaper makes.
  constexpr std::size_t N = 2 * LayoutCache::CAPACITY + 7;
  const auto shaper = Shaper::create(0);
  const auto fresh = Shaper::create(0);
  const auto text = [](std::size_t i) { return "note " + std::to_string(i); };
  std::vector<std::shared_ptr<const paint::Layout>> first;
  shaper->begin_pass();
  for (std::size_t i = 0; i < N; ++i) first.push_back(shaper->shared_layout(text(i), FONT12, 80.0f));
  for (int pass = 0; pass < 2; ++pass) {
    shaper->begin_pass();
    for (std::size_t i = 0; i < N; ++i) ASSERT_EQ(shaper->shared_layout(text(i), FONT12, 80.0f), first[i]) << i;
  }
  EXPECT_EQ(shaper->cache().size(), N);
  for (std::size_t i = 0; i < N; i += 97) EXPECT_EQ(*first[i], fresh->layout(text(i), FONT12, 80.0f)) << i;
}

}  // namespace
}  // namespace quernel::text
