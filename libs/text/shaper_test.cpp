/*
 * Tests the shaper's public surface: making one for each face index and the error for others,
 * reading the process language once, raw shaping in font units, and laying out empty paragraphs,
 * ligatures, wrapping and untrusted bytes. Each test makes its own shaper with Shaper::create, so
 * no shaper or cache is shared between tests. Only the language test runs in a fresh process: the
 * language is read once per process, so any create made earlier in this binary would already have
 * read it.
 */
#include "text/shaper.h"

#include <hb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "paint/font.h"
#include "paint/text.h"

namespace quernel::text {
namespace {

using paint::WorldPx;

static_assert(paint::TextLayout<Shaper>);

const paint::FontSpec FONT15{paint::ProportionalFamily{}, 15.0f};

TEST(ShaperLanguage, TheFirstShaperMadeReadsTheLanguageOnceBeforeAnyShapes) {
  // In a process of its own (the test binary started again for this test
  // alone), where no shaper was made before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child checks that process_language is empty before the first create, then that afterwards
  // it matches HarfBuzz's own default, reported through the exit code.
  EXPECT_EXIT(
      {
        const bool read_before = Shaper::process_language().has_value();
        const auto shaper = Shaper::create(2);
        const auto read = Shaper::process_language();
        const char* harfbuzz = hb_language_to_string(hb_language_get_default());
        const bool same = read && *read == (harfbuzz == nullptr ? "" : harfbuzz);
        // No destructor runs: the exit status says it all.
        std::_Exit(!read_before && shaper && same ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Shaper, MadeForEachFaceIndex) {
  // Expected units per em for face indices 0 to 3 in order; the loop indexes this array once per
  // face.
  const float units_per_em[] = {2048.0f, 1000.0f, 1000.0f, 1000.0f};
  for (std::size_t i = 0; i < paint::font::FACE_COUNT; ++i) {
    SCOPED_TRACE(i);
    const auto shaper = Shaper::create(i);
    ASSERT_TRUE(shaper);
    EXPECT_EQ(shaper->face_index(), i);
    EXPECT_EQ(shaper->metrics().units_per_em, units_per_em[i]);
    EXPECT_GT(shaper->metrics().ascent, 0.0f);
    // The descender comes as a position below the baseline, so it is negative while the ascent is
    // positive.
    EXPECT_LT(shaper->metrics().descent, 0.0f);
    EXPECT_GE(shaper->metrics().leading, 0.0f);
  }
}

TEST(Shaper, UnknownFaceIsAnError) {
  // The cast gives the largest size_t, so an index at the very top of the range must also be
  // rejected rather than wrapped.
  for (const std::size_t index : {std::size_t{4}, std::size_t{255}, static_cast<std::size_t>(-1)}) {
    const auto shaper = Shaper::create(index);
    ASSERT_FALSE(shaper);
    EXPECT_EQ(shaper.error(), UnknownFace{index});
  }
  EXPECT_EQ(display_text(UnknownFace{4}), "no embedded face has index 4 (the faces are 0 to 3)");
}

TEST(Shaper, ShapesInFontUnits) {
  const auto iosevka = Shaper::create(2);
  const auto glyphs = iosevka->shape("ab c");
  ASSERT_EQ(glyphs.size(), 4u);
  // Each character of "ab c" is one byte and one glyph, so glyph i's cluster is byte i.
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(glyphs[i].cluster, i);
    // Half an em, so 7.5 px at 15 px: the figure the wrap test below relies on.
    EXPECT_EQ(glyphs[i].x_advance, 500.0f);  // a monospace face, 1000 units per em
  }
  EXPECT_NE(glyphs[0].glyph, 0);
  // A character the face lacks shapes to the missing glyph.
  const auto han = iosevka->shape("\xE6\xBC\xA2");
  ASSERT_EQ(han.size(), 1u);
  EXPECT_EQ(han[0].glyph, 0);
}

TEST(Layout, EmptyTextAndParagraphs) {
  const auto shaper = Shaper::create(0);
  const float h = shaper->metrics().line_height(15.0f);

  const paint::Layout empty = shaper->layout("", FONT15, WorldPx::UNBOUNDED);
  ASSERT_EQ(empty.rows.size(), 1u);
  EXPECT_TRUE(empty.rows[0].glyphs.empty());
  EXPECT_FALSE(empty.rows[0].newline);
  // Even empty text has one empty row a line tall.
  EXPECT_EQ(empty.size, (geom::Vec2{0.0f, h}));

  const paint::Layout trailing = shaper->layout("a\n", FONT15, WorldPx::UNBOUNDED);
  ASSERT_EQ(trailing.rows.size(), 2u);
  EXPECT_EQ(trailing.rows[0].glyphs.size(), 1u);
  EXPECT_TRUE(trailing.rows[0].newline);
  // The trailing line feed opens an empty paragraph, which becomes its own row one line height
  // down.
  EXPECT_TRUE(trailing.rows[1].glyphs.empty());
  EXPECT_FALSE(trailing.rows[1].newline);
  EXPECT_EQ(trailing.size.y, 2.0f * h);
  EXPECT_EQ(trailing.rows[1].pos, (geom::Vec2{0.0f, h}));

  const paint::Layout between = shaper->layout("a\n\nb", FONT15, WorldPx::UNBOUNDED);
  ASSERT_EQ(between.rows.size(), 3u);
  EXPECT_TRUE(between.rows[1].glyphs.empty());
  EXPECT_EQ(between.rows[2].glyphs[0].ch, U'b');

  // A carriage return is an ordinary character of its paragraph.
  const paint::Layout crlf = shaper->layout("a\r\nb", FONT15, WorldPx::UNBOUNDED);
  ASSERT_EQ(crlf.rows.size(), 2u);
  ASSERT_EQ(crlf.rows[0].glyphs.size(), 2u);
  EXPECT_EQ(crlf.rows[0].glyphs[1].ch, U'\r');
}

TEST(Layout, LigatureKeepsOneRecordPerCharacter) {
  const auto roboto = Shaper::create(0);
  ASSERT_EQ(roboto->shape("fi").size(), 1u);  // the face joins "fi"
  const paint::Layout layout = roboto->layout("fi", FONT15, WorldPx::UNBOUNDED);
  const auto& glyphs = layout.rows.at(0).glyphs;
  // Shaping gives one glyph for two characters, yet layout keeps a record for each: the second has
  // no glyph and zero advance, and sits at the pen after the first.
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].ch, U'f');
  EXPECT_TRUE(glyphs[0].glyph);
  EXPECT_EQ(glyphs[1].ch, U'i');
  EXPECT_FALSE(glyphs[1].glyph);
  EXPECT_EQ(glyphs[1].advance, 0.0f);
  EXPECT_EQ(glyphs[1].x, glyphs[0].advance);
  // Ascent in font units scaled by 15 / 2048, the face's units per em.
  EXPECT_EQ(glyphs[0].y, roboto->metrics().ascent * (15.0f / 2048.0f));
  EXPECT_EQ(layout.size.x, glyphs[0].advance);
}

TEST(Layout, WrapsAtTheWidthOfTheFace) {
  const auto iosevka = Shaper::create(2);
  // 7.5 px per character at 15 px.
  const paint::Layout layout = iosevka->layout("abc def-ghi", FONT15, 70.0f);
  // The whole text is 11 × 7.5 = 82.5 px, wider than 70, so it breaks after "abc " (4 glyphs), and
  // "def-ghi" at 52.5 px fits on the second row.
  ASSERT_EQ(layout.rows.size(), 2u);
  EXPECT_EQ(layout.rows[0].glyphs.size(), 4u);
  EXPECT_EQ(layout.rows[1].glyphs[0].x, 0.0f);
  EXPECT_EQ(layout.size.x, 52.5f);  // "def-ghi"
}

TEST(Layout, UntrustedBytesLayOutWithoutHarm) {
  const auto shaper = Shaper::create(3);
  // A wrap of 5 px is narrower than any glyph; the test asks only for at least one row and a
  // finite width.
  const paint::Layout layout = shaper->layout("\xFF\x80z\xE2\x80", FONT15, 5.0f);
  EXPECT_FALSE(layout.rows.empty());
  EXPECT_TRUE(std::isfinite(layout.size.x));
}

}  // namespace
}  // namespace quernel::text
