#include "text/cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "text/shaper.h"

namespace quernel::text {
namespace {

using paint::FontSpec;

const FontSpec FONT12{paint::ProportionalFamily{}, 12.0f};

paint::Layout sized(float w) { return paint::Layout{{}, {w, 1.0f}}; }

TEST(LayoutCache, KeysAreExactBitPatterns) {
  LayoutCache cache;
  cache.put("a", FONT12, 0.0f, sized(1));
  cache.put("a", FONT12, -0.0f, sized(2));  // a different key, though -0 == 0
  cache.put("a", FONT12, std::nanf(""), sized(3));
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.get("a", FONT12, 0.0f)->size.x, 1.0f);
  EXPECT_EQ(cache.get("a", FONT12, -0.0f)->size.x, 2.0f);
  EXPECT_EQ(cache.get("a", FONT12, std::nanf(""))->size.x, 3.0f);  // found by its bits
  EXPECT_EQ(cache.get("a", FontSpec{paint::ProportionalFamily{}, 12.5f}, 0.0f), nullptr);
  EXPECT_EQ(cache.get("A", FONT12, 0.0f), nullptr);

  // The family is not part of the key.
  const FontSpec named{paint::NamedFamily{std::make_shared<const std::string>("Canvas")}, 12.0f};
  EXPECT_EQ(cache.get("a", named, 0.0f)->size.x, 1.0f);

  cache.put("a", named, 0.0f, sized(4));  // replaces
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.get("a", FONT12, 0.0f)->size.x, 4.0f);
}

TEST(LayoutCache, ClearsWholeWhenFull) {
  LayoutCache cache;
  for (std::size_t i = 0; i < LayoutCache::CAPACITY; ++i) {
    cache.put(std::to_string(i), FONT12, 0.0f, sized(1));
  }
  EXPECT_EQ(cache.size(), LayoutCache::CAPACITY);
  // Replacing an entry of a full map still clears it first.
  cache.put("0", FONT12, 0.0f, sized(2));
  EXPECT_EQ(cache.size(), 1u);
}

TEST(LayoutCache, ShaperLaysOutOnceAndHandsOutCopies) {
  const auto shaper = Shaper::create(1);
  const paint::Layout first = shaper->layout("Forum", FONT12, 100.0f);
  EXPECT_EQ(shaper->cache().size(), 1u);
  const FontSpec other_family{paint::MonospaceFamily{}, 12.0f};
  EXPECT_EQ(shaper->layout("Forum", other_family, 100.0f), first);
  EXPECT_EQ(shaper->cache().size(), 1u);  // the same entry served both families

  for (std::size_t i = 1; i < LayoutCache::CAPACITY; ++i) {
    shaper->layout(std::to_string(i), FONT12, 100.0f);
  }
  EXPECT_EQ(shaper->cache().size(), LayoutCache::CAPACITY);
  shaper->layout("one more", FONT12, 100.0f);  // the 4097th distinct request
  EXPECT_EQ(shaper->cache().size(), 1u);
  ASSERT_NE(shaper->cache().get("one more", FONT12, 100.0f), nullptr);

  shaper->clear_cache();
  EXPECT_EQ(shaper->cache().size(), 0u);
}

}  // namespace
}  // namespace quernel::text
