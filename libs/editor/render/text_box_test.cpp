#include "editor/render/text_box.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/print.h"
#include "text/cache.h"
#include "text/shaper.h"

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

// The shown text as laid out from the whole layout: every row shaped, then
// cut. The box's own path lays out only the rows it shows and must agree.
render::ShownText shown_from_whole(const paint::FontSpec& font, testing::Rec& renderer, std::string_view text,
                                   BoxWidth width) {
  render::ShownText shown;
  shown.original = text;
  shown.wrap = render::box_wrap_width(font, renderer, width);
  paint::Layout layout = renderer.laid_out(text, font, shown.wrap);
  const float scale = renderer.scale();
  for (paint::Row& row : layout.rows)
    for (paint::Glyph& g : row.glyphs) {
      g.x /= scale;
      g.advance /= scale;
    }
  const float budget = std::fmax(shown.wrap - std::fmax(renderer.text_size(render::ELLIPSIS, font).x, 0.0f), 0.0f);
  shown.cut = render::elided(text, layout.rows, budget);
  shown.size = shown.cut ? renderer.text_size_wrapped(*shown.cut, font, shown.wrap)
                         : geom::Vec2{layout.size.x / scale, layout.size.y / scale};
  return shown;
}

std::string random_text(std::mt19937& rng, std::size_t bytes, double feeds) {
  static const std::vector<std::string> pieces = {"a", "word", "office", " ", "-", ",", "\u00e9", "e\u0301",
                                                  "\u6f22\u5b57", "\u3002", "\U0001F600", "\u00a0", "0"};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::bernoulli_distribution feed(feeds);
  std::string text;
  while (text.size() < bytes) {
    text += pieces[pick(rng)];
    if (feed(rng)) text += '\n';
  }
  return text;
}

TEST_F(TextBoxMeasure, ShownTextIsTheWholeLayoutCut) {
  struct Case {
    std::size_t bytes;
    double feeds;
    BoxWidth width;
    float scale;
  };
  const std::vector<Case> cases = {
      {500, 0.0, cells(1), 1.0f},      {900, 0.0, cells(1), 1.0f},     {3000, 0.2, cells(1), 1.0f},
      {6000, 0.0, cells(3), 2.0f},     {40000, 0.01, cells(10), 1.0f}, {90000, 0.0, std::nullopt, 1.0f},
      {20000, 0.3, std::nullopt, 0.5f}, {1500, 0.5, cells(2), 1.0f},
  };
  std::mt19937 rng(512);
  std::vector<std::pair<std::string, Case>> texts;
  for (const Case& c : cases) texts.emplace_back(random_text(rng, c.bytes, c.feeds), c);
  // Lines about the row cap, with and without a final line feed.
  for (const int n : {511, 512, 513, 514}) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += "abc\n";
    texts.emplace_back(lines, Case{0, 0, std::nullopt, 1.0f});
    lines.pop_back();
    texts.emplace_back(lines, Case{0, 0, cells(3), 1.0f});
  }
  std::size_t cut = 0;
  for (const auto& [text, c] : texts) {
    // A fresh shaper for each path, so neither reads what the other cached.
    const auto bounded_face = text::Shaper::create(0);
    const auto plain_face = text::Shaper::create(0);
    testing::Rec bounded(*bounded_face, f.theme.palette, {}, c.scale);
    testing::Rec plain(*plain_face, f.theme.palette, {}, c.scale);
    const render::ShownText got = render::ShownText::lay_out(font(), bounded, text, c.width);
    const render::ShownText want = shown_from_whole(font(), plain, text, c.width);
    const std::string what = std::to_string(text.size()) + " bytes, scale " + std::to_string(c.scale);
    if (want.cut) ++cut;
    EXPECT_EQ(got.cut, want.cut) << what;
    EXPECT_EQ(got.size, want.size) << what;
    EXPECT_EQ(got.wrap, want.wrap) << what;
    EXPECT_EQ(render::measure_box_size(font(), bounded, text, c.width),
              render::box_extent(want.size, render::zero_width(font(), plain), c.width))
        << what;
    // Drawn and measured with the size already known, as the shown text
    // drawn plainly; both twice, the second time from what was cached.
    if (text.empty()) continue;
    const geom::Pos2 at{30, 45};
    const paint::Color color = render::DrawContext<testing::Rec>{f.theme, plain, 1.0f}.color(paint::role::TEXT_BOX_TEXT);
    for (int pass = 0; pass < 2; ++pass) {
      render::draw_text(text, c.width, render::DrawContext<testing::Rec>{f.theme, bounded, 1.0f}, at);
      plain.text_wrapped(paint::TOP_LEFT, want.text(), font(), color, {at.x + render::TEXT_INSET, at.y + render::TEXT_INSET},
                         want.wrap);
      testing::Ext got_extent(bounded);
      testing::Ext want_extent(plain);
      render::draw_text(text, c.width, render::DrawContext<testing::Ext>{f.theme, got_extent, 1.0f}, at);
      want_extent.text_wrapped(paint::TOP_LEFT, want.text(), font(), color,
                               {at.x + render::TEXT_INSET, at.y + render::TEXT_INSET}, want.wrap);
      EXPECT_EQ(got_extent.bounds(), want_extent.bounds()) << what;
    }
    EXPECT_EQ(bounded.ops(), plain.ops()) << what;
  }
  // Both sides of the row cap are met.
  EXPECT_GT(cut, 0u);
  EXPECT_LT(cut, texts.size());
}

TEST_F(TextBoxMeasure, FramesOnOneShaperDrawAsAFreshShaperDraws) {
  // More boxes than the layout cache keeps beyond a pass, drawn frame after
  // frame on one shaper whose passes keep what they use, with a few texts
  // and widths edited between frames: every frame measures and records
  // what a shaper with an empty cache measures and records.
  constexpr std::size_t BOXES = text::LayoutCache::CAPACITY + 300;
  std::mt19937 rng(49);
  std::uniform_int_distribution<std::uint32_t> width_cells(0, 12);
  const auto random_box = [&](std::size_t k) {
    const std::size_t bytes = k % 500 == 0 ? 2500 : 4 + rng() % 40;
    return std::pair{"box " + std::to_string(k) + " " + random_text(rng, bytes, 0.1), cells(width_cells(rng))};
  };
  std::vector<std::pair<std::string, BoxWidth>> boxes;
  for (std::size_t k = 0; k < BOXES; ++k) {
    // Every tenth box repeats the text before at a width of its own.
    if (k % 10 == 1) boxes.emplace_back(boxes.back().first, cells(width_cells(rng)));
    else boxes.push_back(random_box(k));
  }
  // Lines past the row cap, so that heads are cut and kept too.
  std::string lines;
  for (int i = 0; i < 600; ++i) lines += "row\n";
  boxes.emplace_back(lines, std::nullopt);

  const auto kept_face = text::Shaper::create(0);
  const auto fresh_face = text::Shaper::create(0);
  const auto frame = [&](const text::Shaper& face) {
    testing::Rec rec(face, f.theme.palette);
    const render::DrawContext<testing::Rec> ctx{f.theme, rec, 1.0f};
    rec.begin_pass();
    std::vector<doc::GridSize> extents;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      const auto& [text, width] = boxes[k];
      extents.push_back(render::measure_box_size(font(), rec, text, width));
      render::draw_text(text, width, ctx, {static_cast<float>(k % 97) * 15.0f, static_cast<float>(k / 97) * 15.0f});
    }
    return std::pair{extents, rec.take_ops()};
  };
  for (int n = 0; n < 3; ++n) {
    const auto kept = frame(*kept_face);
    fresh_face->clear_cache();
    const auto fresh = frame(*fresh_face);
    ASSERT_EQ(kept.first, fresh.first) << "frame " << n;
    ASSERT_EQ(kept.second, fresh.second) << "frame " << n;
    // Edits: a new text, or the same text at another width.
    for (int edit = 0; edit < 40; ++edit) {
      const std::size_t k = rng() % BOXES;
      if (edit % 2 == 0) boxes[k] = random_box(k);
      else boxes[k].second = cells(width_cells(rng));
    }
  }
}

}  // namespace
}  // namespace quernel::editor
