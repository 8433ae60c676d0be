/*
 * Checks row breaking through rows_of on synthetic paragraphs whose glyphs share one width, x
 * growing by it, so break positions follow from character counts. Helpers build the glyphs, run
 * rows_of and turn each row back into UTF-8 for comparison.
 */
#include "text/rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "paint/unicode.h"

namespace quernel::text {
namespace {

using paint::Glyph;

// Ten font units per em at size 10: every glyph 10 px wide, every row 10 px high.
const FaceMetrics METRICS{1000.0f, 800.0f, -200.0f, 0.0f};
// With these metrics a row is (800 + 200 + 0) x 10 / 1000 = 10 px high.
const paint::FontSpec FONT{paint::ProportionalFamily{}, 10.0f};

std::vector<Glyph> glyphs_of(std::u32string_view text, float width = 10.0f) {
  std::vector<Glyph> glyphs;
  float x = 0.0f;
  for (const char32_t c : text) {
    glyphs.push_back({c, std::uint16_t{1}, x, 8.0f, width, 8.0f});
    x += width;
  }
  return glyphs;
}

std::string utf8(const paint::Row& row) {
  std::string out;
  for (const Glyph& g : row.glyphs) base::append_utf8(out, g.ch);
  return out;
}

std::vector<std::string> rows(std::u32string_view text, float wrap, float glyph_width = 10.0f) {
  std::vector<std::vector<Glyph>> paragraphs{glyphs_of(text, glyph_width)};
  const paint::Layout layout = rows_of(std::move(paragraphs), METRICS, FONT, wrap);
  std::vector<std::string> out;
  for (const paint::Row& row : layout.rows) out.push_back(utf8(row));
  return out;
}

using Rows = std::vector<std::string>;

// Each case traces one rule: in "a,b-cdef" at wrap 55, glyph 5 overflows and the hyphen at 3 beats
// the comma at 1. In "abc d" at 35 the overflowing glyph is the space itself, classified only
// after its own overflow test, so the row ends before it.
TEST(Rows, BreakRules) {
  struct Case {
    const char* why;
    std::u32string_view text;
    float wrap;
    Rows expected;
  };
  const Case cases[] = {
      {"natural width equal to the wrap width fits", U"abcd", 40.0f, {"abcd"}},
      {"one glyph more breaks before it", U"abcde", 40.0f, {"abcd", "e"}},
      {"white space beats a later hyphen", U"abc def-ghi", 95.0f, {"abc ", "def-ghi"}},
      {"a hyphen beats earlier punctuation", U"a,b-cdef", 55.0f, {"a,b-", "cdef"}},
      {"punctuation when nothing better", U"ab,cdef", 45.0f, {"ab,", "cdef"}},
      {"no opportunity: before the overflowing glyph", U"abcdefg", 25.0f, {"ab", "cd", "ef", "g"}},
      {"no-break space is no opportunity", U"a\u00A0bcd", 35.0f, {"a\u00A0b", "cd"}},
      {"narrow no-break space is one", U"a\u202Fbcd", 35.0f, {"a\u202F", "bcd"}},
      {"figure space is one", U"a\u2007bcd", 35.0f, {"a\u2007", "bcd"}},
      {"a row may begin with a space", U"abc d", 35.0f, {"abc", " d"}},
      {"ideographs wrap anywhere", U"漢字漢字漢", 25.0f, {"漢字", "漢字", "漢"}},
      {"never before an ideographic full stop", U"漢字漢。", 35.0f, {"漢字", "漢。"}},
      {"never before a right corner bracket", U"漢字漢」", 35.0f, {"漢字", "漢」"}},
      {"a small kana still parts from the ideograph before it", U"漢漢ッ", 25.0f, {"漢漢", "ッ"}},
      {"before an ideograph", U"ab漢。cd", 45.0f, {"ab", "漢。cd"}},
      {"NaN never breaks", U"abcdef", std::nanf(""), {"abcdef"}},
      {"zero width breaks every glyph", U"abc", 0.0f, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(rows(c.text, c.wrap), c.expected);
  }
}

// A 50 px first glyph past a 25 px wrap is never broken off; the second then overflows with no
// opportunity and breaks before itself. A lone wide glyph fails fits but still comes out as one
// row.
TEST(Rows, FirstGlyphStaysHoweverWide) {
  EXPECT_EQ(rows(U"ab", 25.0f, 50.0f), (Rows{"a", "b"}));
  EXPECT_EQ(rows(U"a", 25.0f, 50.0f), (Rows{"a"}));
}

// At wrap 45 glyph 4 overflows and the space ends "ab "; glyph 7 overflows from x0 30 with only
// the comma left, ending "c,"; glyph 9 finds none and breaks before itself.
TEST(Rows, OpportunitiesAfterABreakAreKept) {
  // Breaking at the space (2) keeps the comma (4) for the next row.
  EXPECT_EQ(rows(U"ab c,defgh", 45.0f), (Rows{"ab ", "c,", "defg", "h"}));
}

// "ab" fits, "abc def" breaks after its space, and the empty paragraph still makes one row; only
// each non-final paragraph's last row is flagged, and rows stack 10 px apart.
TEST(Rows, RowsAreRebasedStackedAndFlagged) {
  std::vector<std::vector<Glyph>> paragraphs{glyphs_of(U"ab"), glyphs_of(U"abc def"), {}};
  const paint::Layout layout = rows_of(std::move(paragraphs), METRICS, FONT, 45.0f);
  ASSERT_EQ(layout.rows.size(), 4u);
  const bool newline[] = {true, false, true, false};
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layout.rows[i].newline, newline[i]);
    EXPECT_EQ(layout.rows[i].pos, (geom::Vec2{0.0f, 10.0f * static_cast<float>(i)}));
    EXPECT_EQ(layout.rows[i].height, 10.0f);
  }
  EXPECT_EQ(utf8(layout.rows[2]), "def");
  EXPECT_EQ(layout.rows[2].glyphs[0].x, 0.0f);
  EXPECT_EQ(layout.rows[2].glyphs[2].x, 20.0f);
  EXPECT_EQ(layout.size, (geom::Vec2{40.0f, 40.0f}));  // "abc " is the widest row
}

// The decoded count must match the 78 slots of the set's array in rows.cpp, which bounds how many
// characters lookups can find.
TEST(Rows, NoLineStartSet) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < NO_LINE_START.size(); ++count) {
    const base::Decoded d = base::decode_utf8(NO_LINE_START, at);
    EXPECT_TRUE(is_no_line_start(d.ch)) << static_cast<std::uint32_t>(d.ch);
    at += d.length;
  }
  EXPECT_EQ(count, 78u);
  for (const char32_t c : {U'\u3002', U'\u300D', U')', U'\u31F5', U'.', U'\u30FC'}) {
    EXPECT_TRUE(is_no_line_start(c)) << static_cast<std::uint32_t>(c);
  }
  for (const char32_t c : {U'(', U'\u3003', U'a', U'\u300C', U'-'}) {
    EXPECT_FALSE(is_no_line_start(c)) << static_cast<std::uint32_t>(c);
  }
}

}  // namespace
}  // namespace quernel::text
