// Long paragraphs are shaped a piece at a time: the glyphs, and so the
// rows, must be those of shaping each paragraph whole in one buffer.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "text/place.h"
#include "text/rows.h"
#include "text/shaper.h"

namespace quernel::text {
namespace {

using paint::FontSpec;

const FontSpec FONT15{paint::ProportionalFamily{}, 15.0f};

// A letter under twenty combining marks (U+0300 to U+0313).
std::string marked_letter(std::string letter = "a", int marks = 20) {
  for (char32_t mark = 0x300; mark < 0x300 + static_cast<char32_t>(marks); ++mark) {
    letter += static_cast<char>(0xC0 | (mark >> 6));
    letter += static_cast<char>(0x80 | (mark & 0x3F));
  }
  return letter;
}

// What random paragraphs are made of: runs of zero-width characters (space,
// non-joiner, joiner, word joiner, no-break space), letters under combining
// marks, lone marks, ligatures, words and spaces, CJK, emoji with a joiner,
// right-to-left words with their marks, and bytes that are no UTF-8.
const std::vector<std::string> BITS = {
    "\u200b", "\u200b\u200b\u200b", "\u200c", "\u200d", "\u2060", "\ufeff", marked_letter(), marked_letter("e", 3),
    "\u0301", "\u0308\u0301", "office", "ffl", "word ", " ", "-", "\u6f22\u5b57\u3002", "\U0001F469\u200d\U0001F4BB",
    "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd ", "\u0628\u0650\u0633\u0652\u0645\u0650 ", "\u0644\u0627", "\xff",
    "\xe2\x80", "AV", "0123",
};

std::string random_paragraph(std::mt19937& rng, std::size_t bytes, const std::string& lead) {
  std::uniform_int_distribution<std::size_t> pick(0, BITS.size() - 1);
  std::uniform_int_distribution<int> run(1, 60);
  std::string text = lead;
  while (text.size() < bytes) {
    const std::string& bit = BITS[pick(rng)];
    for (int i = run(rng); i > 0; --i) text += bit;
  }
  return text;
}

// Paragraphs as documents hold them at their worst, and random ones.
std::vector<std::string> paragraphs() {
  std::vector<std::string> out;
  const auto repeated = [](const std::string& bit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += bit;
    return text;
  };
  out.push_back(repeated("\u200b", 12'000));                      // zero-width spaces only
  out.push_back(repeated(marked_letter(), 12'000));               // a letter and twenty marks, repeated
  out.push_back("a" + repeated("\u0301", 6'000));                 // one cluster of 6,000 marks
  out.push_back(repeated("\u05e9\u05dc\u05d5\u05dd\u200b", 9'000));  // right to left, zero-width between words
  out.push_back(repeated("x\u200b", 9'000) + "\u05d0");           // a Hebrew letter last: still left to right
  std::mt19937 rng(49);
  for (int i = 0; i < 6; ++i) out.push_back(random_paragraph(rng, 10'000, i % 3 == 0 ? "\u05d0" : ""));
  return out;
}

TEST(ShapedInPieces, GivesTheGlyphsOfTheWholeParagraph) {
  const auto shaper = Shaper::create(0);
  for (const std::string& paragraph : paragraphs()) {
    const std::vector<ShapedGlyph> whole = shaper->shape(paragraph);
    for (const std::size_t piece : {std::size_t{300}, std::size_t{1000}, Shaper::PIECE}) {
      const std::vector<ShapedGlyph> pieces = shaper->shape_in_pieces(paragraph, piece);
      ASSERT_EQ(pieces.size(), whole.size()) << paragraph.substr(0, 40) << ", pieces of " << piece;
      for (std::size_t i = 0; i < whole.size(); ++i)
        ASSERT_EQ(pieces[i], whole[i]) << paragraph.substr(0, 40) << ", pieces of " << piece << ", glyph " << i;
    }
  }
  EXPECT_TRUE(shaper->shape_in_pieces("").empty());
}

TEST(ShapedInPieces, LayOutAsParagraphsShapedWhole) {
  // The layout of texts of long paragraphs (shaped in pieces) against rows
  // made from each paragraph shaped whole, wrapped and not.
  const auto shaper = Shaper::create(0);
  const std::vector<std::string> some = paragraphs();
  const std::vector<std::string> texts = {some[0] + "\n" + some[1], some[2] + "\n\n" + some[5], some[3], some[4],
                                          some[6] + "\n" + some[8]};
  for (const std::string& text : texts) {
    for (const float wrap : {paint::WorldPx::UNBOUNDED, 300.0f, 0.0f}) {
      std::vector<std::vector<paint::Glyph>> placed;
      for (std::size_t start = 0;;) {
        const std::size_t feed = text.find('\n', start);
        const std::string_view paragraph = std::string_view(text).substr(
            start, feed == std::string::npos ? std::string::npos : feed - start);
        placed.push_back(place(shaper->shape(paragraph), paragraph, shaper->metrics(), FONT15));
        if (feed == std::string::npos) break;
        start = feed + 1;
      }
      const paint::Layout plain = rows_of(std::move(placed), shaper->metrics(), FONT15, wrap);
      const paint::Layout layout = shaper->layout(text, FONT15, wrap);
      ASSERT_EQ(layout.rows.size(), plain.rows.size()) << text.substr(0, 40) << ", wrap " << wrap;
      for (std::size_t i = 0; i < plain.rows.size(); ++i)
        ASSERT_EQ(layout.rows[i], plain.rows[i]) << text.substr(0, 40) << ", wrap " << wrap << ", row " << i;
      EXPECT_EQ(layout.size, plain.size);
    }
  }
}

TEST(LayoutSize, IsTheSizeOfTheLayoutWithinTheRowsAsked) {
  // Sizes from a shaper that keeps no glyphs of the paragraphs that fit,
  // against the whole layouts of a fresh one; and the head kept on the way
  // for a text whose first paragraph has too many rows.
  const std::vector<std::string> some = paragraphs();
  std::vector<std::string> texts = {"", "a", "a\n", "\n\n", "word word word", some[0], some[1], some[3],
                                    some[0] + "\nshort\n" + some[2], some[6] + "\n" + some[7]};
  std::string lines;
  for (int i = 0; i < 600; ++i) lines += "line " + std::to_string(i) + "\n";
  texts.push_back(lines);
  for (const std::string& text : texts) {
    for (const float wrap : {paint::WorldPx::UNBOUNDED, 300.0f, 60.0f, 0.0f}) {
      const paint::Layout whole = Shaper::create(0)->layout(text, FONT15, wrap);
      for (const std::size_t rows : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{512}, SIZE_MAX}) {
        const auto shaper = Shaper::create(0);
        const std::optional<geom::Vec2> size = shaper->layout_size_within(text, FONT15, wrap, rows);
        const std::string what = text.substr(0, 30) + ", wrap " + std::to_string(wrap) + ", rows " + std::to_string(rows);
        if (whole.rows.size() <= rows) {
          ASSERT_TRUE(size) << what;
          EXPECT_EQ(*size, whole.size) << what;
        } else {
          EXPECT_FALSE(size) << what;
          if (rows == SIZE_MAX) continue;
          const paint::HeadLayout head = shaper->layout_head(text, FONT15, wrap, rows + 1);
          EXPECT_EQ(head, paint::head_of(std::make_shared<const paint::Layout>(whole), rows + 1)) << what;
        }
        // Asked again, from what was kept.
        EXPECT_EQ(shaper->layout_size_within(text, FONT15, wrap, rows), size) << what << ", kept";
      }
      EXPECT_EQ(Shaper::create(0)->layout_size(text, FONT15, wrap), whole.size);
    }
  }
}

TEST(StreamedRows, AreTheRowsOfTheWholeLayoutOnRandomTexts) {
  // Long paragraphs are broken into rows as their pieces are shaped, the
  // glyphs of closed rows dropped: heads and sizes against the whole layout
  // of a fresh shaper, on random texts of marks, zero-width characters,
  // ligatures, CJK and right-to-left words, in one or a few paragraphs,
  // wrapped wide, narrow, to a glyph a row and not at all.
  std::mt19937 rng(4949);
  std::vector<std::string> texts;
  for (int i = 0; i < 6; ++i) {
    std::string text = random_paragraph(rng, 30'000, i % 3 == 1 ? "\u05d0" : "");
    if (i % 2 == 1) text += "\n" + random_paragraph(rng, 9'000, "") + "\n\n" + random_paragraph(rng, 6'000, "x");
    texts.push_back(std::move(text));
  }
  const std::vector<float> wraps = {paint::WorldPx::UNBOUNDED, 900.0f, 120.0f, 0.0f};
  const std::vector<std::size_t> counts = {1, 40, 513};
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const std::string& text = texts[t];
    for (const float wrap : wraps) {
      const auto whole = std::make_shared<const paint::Layout>(Shaper::create(0)->layout(text, FONT15, wrap));
      const std::string what = "text " + std::to_string(t) + ", wrap " + std::to_string(wrap);
      EXPECT_EQ(Shaper::create(0)->layout_size(text, FONT15, wrap), whole->size) << what;
      for (const std::size_t rows : counts) {
        const auto heads = Shaper::create(0);
        const paint::HeadLayout expected = paint::head_of(whole, rows);
        ASSERT_EQ(heads->layout_head(text, FONT15, wrap, rows), expected) << what << ", rows " << rows;
        const auto sizes = Shaper::create(0);
        const std::optional<geom::Vec2> size = sizes->layout_size_within(text, FONT15, wrap, rows);
        EXPECT_EQ(size, whole->rows.size() <= rows ? std::optional(whole->size) : std::nullopt) << what;
        // What cutting the text after those rows needs, kept on the way
        // when it ran past them, and the head of one more row.
        EXPECT_EQ(sizes->rows_cut(text, FONT15, wrap, rows), paint::rows_cut_of(paint::head_of(whole, rows + 1), rows))
            << what;
        EXPECT_EQ(sizes->layout_head(text, FONT15, wrap, rows + 1), paint::head_of(whole, rows + 1)) << what;
      }
    }
  }
}

TEST(StreamedRows, ACutTextMeasuredOnFromItsSourceHasItsPlainSize) {
  // A text found to run past its rows, then cut within them and ended with
  // an ellipsis (or another tail): its size measured on from where the
  // text's measuring stood, against a fresh shaper's plain size. Cuts fall
  // in the last rows asked for, where states are kept, and anywhere else
  // (the size is then measured plainly); right-to-left paragraphs and
  // tails with a line feed are measured plainly too.
  std::mt19937 rng(2108);
  const std::size_t rows = 30;
  const float wrap = 2500.0f;
  for (int t = 0; t < 4; ++t) {
    std::string text = (t == 2 ? "\u05d0" : "") + random_paragraph(rng, 90'000, "");
    if (t % 2 == 1) text = random_paragraph(rng, 700, "") + "\n" + text;
    const auto measuring = Shaper::create(0);
    ASSERT_FALSE(measuring->layout_size_within(text, FONT15, wrap, rows)) << "text " << t;
    const paint::HeadLayout head = measuring->layout_head(text, FONT15, wrap, rows + 1);
    ASSERT_FALSE(head.whole);
    // Bytes within the last rows asked for (at their glyphs' characters,
    // a byte short of them, and random ones).
    std::vector<std::size_t> cuts;
    std::size_t chars = 0;
    std::uniform_int_distribution<std::size_t> anywhere(0, text.size());
    for (std::size_t i = 0; i < rows; ++i) {
      const std::size_t count = head.layout->rows[i].glyphs.size();
      if (i + 2 >= rows) {
        for (const std::size_t in : {count / 2, count}) {
          std::size_t at = 0;
          for (std::size_t seen = 0; at < text.size(); ++at) {
            if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
            if (seen == chars + in) break;
            ++seen;
          }
          cuts.push_back(at);
          cuts.push_back(at - 1);
        }
      }
      chars += count + (head.layout->rows[i].newline ? 1 : 0);
    }
    cuts.push_back(anywhere(rng));
    for (const std::size_t cut : cuts) {
      for (const std::string tail : {"\u2026", "x\u0301", "\n\u2026"}) {
        const std::string shown = text.substr(0, cut) + tail;
        const geom::Vec2 got = measuring->layout_size_after(shown, cut, text, FONT15, wrap);
        EXPECT_EQ(got, Shaper::create(0)->layout_size(shown, FONT15, wrap))
            << "text " << t << ", cut at " << cut << ", tail " << tail.size();
        EXPECT_EQ(measuring->layout_size_after(shown, cut, text, FONT15, wrap), got) << "asked again";
      }
    }
  }
}

}  // namespace
}  // namespace quernel::text
