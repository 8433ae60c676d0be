#include "doc/cow_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "doc/id.h"

namespace quernel::doc {
namespace {

using Map = CowMap<BlockId, std::vector<std::uint32_t>>;
using Reference = std::map<BlockId, std::vector<std::uint32_t>>;

// The map's entries, each visited once, in key order.
Reference entries(const Map& map) {
  Reference out;
  std::size_t visits = 0;
  for (const auto& [key, value] : map) {
    out.emplace(key, value);
    ++visits;
  }
  EXPECT_EQ(visits, out.size()) << "an entry was visited twice";
  return out;
}

// Random writes through a map and through copies taken along the way, each
// checked against a plain map written alike: writing one copy never shows
// in another, and every lookup, count and walk agrees.
TEST(CowMap, CopiesStayApartUnderRandomWrites) {
  std::mt19937 rng(7);
  const auto pick = [&](std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng);
  };
  std::vector<std::pair<Map, Reference>> copies(1);
  for (int step = 0; step < 4000; ++step) {
    const std::size_t at = pick(0, static_cast<std::uint32_t>(copies.size() - 1));
    if (pick(0, 9) == 0) {
      // A copy taken, or one copy written over with another.
      if (copies.size() < 12) {
        copies.push_back(copies[at]);
      } else {
        copies[at] = copies[0];
      }
      continue;
    }
    auto& [map, reference] = copies[at];
    // Keys both dense (below 300) and far apart.
    const BlockId key{pick(0, 3) == 0 ? pick(0, 1u << 30) : pick(0, 300)};
    switch (pick(0, 4)) {
      case 0:
        map[key].push_back(static_cast<std::uint32_t>(step));
        reference[key].push_back(static_cast<std::uint32_t>(step));
        break;
      case 1: {
        const bool inserted = map.try_emplace(key).second;
        EXPECT_EQ(inserted, reference.try_emplace(key).second);
        break;
      }
      case 2:
        EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
        break;
      case 3: {
        // A batch: some keys twice, some there already.
        std::vector<BlockId> keys{key};
        for (int k = 0; k < 4; ++k) keys.push_back(BlockId{pick(0, 300)});
        keys.push_back(key);
        map.try_emplace_each(keys);
        for (const BlockId k : keys) reference.try_emplace(k);
        break;
      }
      default:
        if (auto* value = map.find_mut(key)) value->push_back(1);
        if (const auto it = reference.find(key); it != reference.end()) it->second.push_back(1);
        break;
    }
    const auto found = reference.find(key);
    const auto* value = map.find(key);
    ASSERT_EQ(value != nullptr, found != reference.end()) << "step " << step;
    if (value != nullptr) {
      EXPECT_EQ(*value, found->second);
    }
  }
  for (const auto& [map, reference] : copies) {
    EXPECT_EQ(map.size(), reference.size());
    EXPECT_EQ(map.empty(), reference.empty());
    EXPECT_EQ(entries(map), reference);
  }
}

// Equality asks for the same entries, however they were written.
TEST(CowMap, EqualityIgnoresHistory) {
  Map a;
  Map b;
  EXPECT_EQ(a, b);
  a.reserve(1000);
  EXPECT_EQ(a, b) << "room reserved is no entry";
  a[BlockId{1}] = {1};
  a[BlockId{65}] = {2};
  Map c = a;
  EXPECT_EQ(a, c);
  b[BlockId{65}] = {2};
  b[BlockId{1}] = {1};
  EXPECT_EQ(a, b);
  c[BlockId{65}].push_back(3);
  EXPECT_NE(a, c);
  EXPECT_TRUE(c.erase(BlockId{65}));
  EXPECT_FALSE(c.erase(BlockId{65}));
  EXPECT_NE(a, c);
  EXPECT_EQ(entries(c), (Reference{{BlockId{1}, {1}}}));
  EXPECT_EQ(c.find_mut(BlockId{2}), nullptr);
}

}  // namespace
}  // namespace quernel::doc
