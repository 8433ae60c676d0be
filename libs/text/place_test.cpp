#include "text/place.h"

#include <gtest/gtest.h>

#include "text/shaper.h"

namespace quernel::text {
namespace {

using paint::Glyph;

const FaceMetrics METRICS{1000.0f, 800.0f, -200.0f, 0.0f};
const paint::FontSpec FONT{paint::ProportionalFamily{}, 10.0f};  // 1 px per 100 units

TEST(Place, OneRecordPerCharacter) {
  // "fia": a ligature of "fi" (cluster 0), then "a" (cluster 2).
  const ShapedGlyph shaped[] = {{0, 500.0f, 7}, {2, 300.0f, 9}};
  const auto glyphs = place(shaped, "fia", METRICS, FONT);
  const std::vector<Glyph> expected{
      {U'f', std::uint16_t{7}, 0.0f, 8.0f, 5.0f, 8.0f},
      {U'i', std::nullopt, 5.0f, 8.0f, 0.0f, 8.0f},  // the ligature's second character
      {U'a', std::uint16_t{9}, 5.0f, 8.0f, 3.0f, 8.0f},
  };
  EXPECT_EQ(glyphs, expected);
}

TEST(Place, ClustersOfSeveralGlyphsAndCharacters) {
  // Two glyphs for a cluster of three characters ("xyz"): one filler.
  const ShapedGlyph shaped[] = {{0, 100.0f, 1}, {0, 100.0f, 2}};
  const auto glyphs = place(shaped, "xyz", METRICS, FONT);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[1].ch, U'x');  // both glyphs stand for the cluster's first character
  EXPECT_EQ(glyphs[2].ch, U'z');
  EXPECT_EQ(glyphs[2].x, 2.0f);
  EXPECT_FALSE(glyphs[2].glyph);
}

TEST(Place, OddClustersAreSafe) {
  // Right to left: clusters run backwards, so no filler between them; the
  // last cluster is filled to the end.
  const ShapedGlyph rtl[] = {{2, 100.0f, 1}, {0, 100.0f, 2}};
  EXPECT_EQ(place(rtl, "\xD7\xA9\xD7\x9C", METRICS, FONT).size(), 3u);

  // A cluster inside a character, or past the end, stands for U+FFFD and
  // fills nothing.
  const ShapedGlyph inside[] = {{1, 100.0f, 1}, {9, 100.0f, 2}};
  const auto glyphs = place(inside, "\xC3\xA9", METRICS, FONT);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].ch, U'\uFFFD');
  EXPECT_EQ(glyphs[1].ch, U'\uFFFD');

  EXPECT_TRUE(place({}, "", METRICS, FONT).empty());
}

}  // namespace
}  // namespace quernel::text
