#include "editor/render/text_box.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/print.h"

namespace quernel::editor {
namespace {

using geom::Rect;
using render::BoxWidth;

BoxWidth cells(std::uint32_t n) { return doc::NonZeroU32::make(n); }

// Rows of `per_row` glyphs 10 px apart and 10 px wide; every `paragraph`
// rows end a paragraph.
std::vector<paint::Row> rows_of(std::size_t count, std::size_t per_row, bool paragraphs) {
  std::vector<paint::Row> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t g = 0; g < per_row; ++g) rows[i].glyphs.push_back({U'a', 1, 10.0f * g, 0, 10, 0});
    rows[i].newline = paragraphs && i + 1 < count;
  }
  return rows;
}

struct TextBoxMeasure : ::testing::Test {
  testing::DrawFixture f;
  const paint::FontSpec& font() const { return f.theme.fonts[0]; }
};

TEST(TextBoxEstimate, FromCharacterCounts) {
  struct Case {
    const char* what;
    std::string text;
    BoxWidth width;
    float w, h;
  };
  const float row = 15 * 1.3f;
  const std::vector<Case> cases = {
      {"empty, no width", "", std::nullopt, 17, 27.5f},
      {"one line", "hello", std::nullopt, 5 * 9 + 8, row + 8},
      {"final line feed starts no line", "hello\n", std::nullopt, 5 * 9 + 8, row + 8},
      {"carriage returns are not counted", "ab\r\nabc\r\n", std::nullopt, 3 * 9 + 8, 2 * row + 8},
      {"two cells: 2 per line, 5 chars -> 3 rows", "abcde", cells(2), 30, 3 * row + 8},
      {"empty lines count a row", "a\n\nb", cells(2), 30, 3 * row + 8},
      {"characters, not bytes", "\u00e9\u00e9\u00e9", std::nullopt, 3 * 9 + 8, row + 8},
      {"one cell still fits a character", "abc", cells(1), 15, 3 * row + 8},
      {"long lines wrap at 132", std::string(300, 'x'), std::nullopt, 132 * 9 + 8, 3 * row + 8},
  };
  for (const Case& c : cases) {
    const Rect r = render::box_rect(std::nullopt, c.text, c.width, {30, 45});
    EXPECT_EQ(r.min, (geom::Pos2{30, 45})) << c.what;
    EXPECT_FLOAT_EQ(r.width(), c.w) << c.what;
    EXPECT_FLOAT_EQ(r.height(), c.h) << c.what;
  }
  std::string lines;
  for (int i = 0; i < 600; ++i) lines += "ab\n";
  EXPECT_FLOAT_EQ(render::box_rect(std::nullopt, lines, std::nullopt, {0, 0}).height(), 512 * 15 * 1.3f + 8);
  // A measured extent wins over the estimate.
  EXPECT_EQ(render::box_rect(doc::GridSize{4, 2}, lines, std::nullopt, {15, 15}), (Rect{{15, 15}, {75, 45}}));
}

TEST(TextBoxElision, CutsAfterRow512) {
  // 512 rows are shown whole, whatever the budget.
  EXPECT_FALSE(render::elided("whatever", rows_of(512, 3, true), 0.0f));

  // 515 lines of three letters: 512 lines, the last with the ellipsis.
  std::string text;
  for (int i = 0; i < 515; ++i) text += "abc\n";
  text.pop_back();
  const auto cut = render::elided(text, rows_of(515, 3, true), paint::WorldPx::UNBOUNDED);
  ASSERT_TRUE(cut);
  const std::string shown = cut->substr(0, cut->size() - render::ELLIPSIS.size());
  EXPECT_TRUE(cut->ends_with("abc\u2026"));
  EXPECT_EQ(text.substr(0, shown.size()), shown);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 511);

  // 2052 letters wrapped four to a row: no line feeds to count, and the
  // last row gives up glyphs to make room within 25 px.
  const std::string letters(2052, 'q');
  const auto wrapped = render::elided(letters, rows_of(513, 4, false), 25.0f);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(*wrapped, std::string(2046, 'q') + "\u2026");
}

TEST(TextBoxElision, CountsCharactersNotBytes) {
  std::string text;
  for (int i = 0; i < 513; ++i) text += "\u00e9\n";
  const auto cut = render::elided(text, rows_of(513, 1, true), paint::WorldPx::UNBOUNDED);
  ASSERT_TRUE(cut);
  EXPECT_EQ(*cut, text.substr(0, 512 * 3 - 1) + "\u2026");
}

TEST_F(TextBoxMeasure, ExplicitWidthIsKeptUpToTheColumnCap) {
  EXPECT_EQ(render::measure_box_size(font(), f.recording, "hi", cells(3)).w, 3u);
  EXPECT_EQ(render::measure_box_size(font(), f.recording, "hi", cells(1)).w, 1u);
  const float zero = f.recording.text_size("0", font()).x;
  const auto cap = static_cast<std::uint32_t>(std::ceil((132 * zero + 8) / 15));
  EXPECT_EQ(render::measure_box_size(font(), f.recording, "hi", cells(100000)).w, cap);
  // A long text in a narrow box wraps into more rows.
  const doc::GridSize narrow = render::measure_box_size(font(), f.recording, "one two three four five", cells(4));
  const doc::GridSize wide = render::measure_box_size(font(), f.recording, "one two three four five", cells(40));
  EXPECT_GT(narrow.h, wide.h);
}

TEST_F(TextBoxMeasure, UnwidthedBoxGrowsWithItsText) {
  const doc::GridSize word = render::measure_box_size(font(), f.recording, "word", std::nullopt);
  const doc::GridSize line = render::measure_box_size(font(), f.recording, "a much longer single line of text",
                                                      std::nullopt);
  EXPECT_GT(line.w, word.w);
  EXPECT_EQ(word.h, line.h);
  const doc::GridSize empty = render::measure_box_size(font(), f.recording, "", std::nullopt);
  EXPECT_EQ(empty.w, 1u);
  EXPECT_GE(empty.h, 1u);
}

}  // namespace
}  // namespace quernel::editor
