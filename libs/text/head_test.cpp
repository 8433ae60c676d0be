#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "text/shaper.h"

namespace quernel::text {
namespace {

using paint::FontSpec;

// Pieces a random text is made of: words, break opportunities of every class,
// multi-byte characters, ligatures, combining marks, zero-width characters,
// CJK with and without no-line-start followers, and a few right-to-left
// words, which lay a paragraph out right to left when they lead it.
const std::vector<std::string> PIECES = {
    "a",      "word",       "office",   "ffl",        " ",        "  ",          "-",        "!",
    ",",      "\t",         "\r",       "\u00e9t\u00e9", "e\u0301", "\u00a0",      "\u200b",   "\u202f",
    "\u6f22\u5b57", "\u3002", "\u300d", "\u30c3",     "\u3042\u3044", "\U0001F600", "\u2026", "(x)",
    "\u05e9\u05dc\u05d5\u05dd", "\u0633\u0644\u0627\u0645", "Wo", "AV",    "0123",     "\u0301",
};

// Right-to-left pieces: Hebrew with and without points, Arabic letters
// that join and ligate (lam-alef), Arabic with harakat, a lone mark,
// Arabic-Indic and European digits, mirrored brackets, and spaces and
// punctuation among them.
const std::vector<std::string> RTL_PIECES = {
    "\u05e9\u05dc\u05d5\u05dd", "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd", "\u05d0", "\u05d1\u05bc\u05d9\u05ea",
    "\u0633\u0644\u0627\u0645", "\u0644\u0627", "\u0628\u0650\u0633\u0652\u0645\u0650", "\u0639\u0631\u0628\u064a",
    "\u0640", "\u064b", "\u0661\u0662\u0663", "42", "3.14", "(\u05d0)", "[\u0628]", " ", " ", "  ", "-", ",",
    "\u060c", "\u061f", "!", "\u200f", "\u200d",
};

struct Params {
  std::size_t bytes;
  double feeds;  // chance of a line feed between pieces
  bool rtl;      // right-to-left words allowed
};

std::string random_text(std::mt19937& rng, const Params& p, const std::vector<std::string>& pieces = PIECES) {
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::bernoulli_distribution feed(p.feeds);
  std::string text;
  while (text.size() < p.bytes) {
    const std::string& piece = pieces[pick(rng)];
    const bool is_rtl = piece.starts_with("\u05e9") || piece.starts_with("\u0633");
    if (is_rtl && !p.rtl) continue;
    text += piece;
    if (feed(rng)) text += '\n';
  }
  return text;
}

// The head against the whole layout of a fresh shaper of the same face.
void expect_head_of_whole(std::size_t face, const std::string& text, float wrap, std::size_t rows,
                          const std::string& what) {
  const auto heads = Shaper::create(face);
  const auto plain = Shaper::create(face);
  const FontSpec font{paint::ProportionalFamily{}, 15.0f};
  const paint::Layout whole = plain->layout(text, font, wrap);
  const paint::HeadLayout expected = paint::head_of(std::make_shared<const paint::Layout>(whole), rows);
  const paint::HeadLayout head = heads->layout_head(text, font, wrap, rows);
  ASSERT_EQ(head.whole, expected.whole) << what;
  ASSERT_EQ(head.layout->rows.size(), expected.layout->rows.size()) << what;
  for (std::size_t i = 0; i < head.layout->rows.size(); ++i)
    ASSERT_EQ(head.layout->rows[i], expected.layout->rows[i]) << what << ", row " << i;
  EXPECT_EQ(head.layout->size, expected.layout->size) << what;
  // Asked again, from the cache of heads or of whole layouts.
  EXPECT_EQ(heads->layout_head(text, font, wrap, rows), head) << what << ", cached";
}

TEST(LayoutHead, EqualsTheWholeLayoutsRowsOnRandomTexts) {
  std::mt19937 rng(39);
  const std::vector<Params> params = {
      {20000, 0.0, false},   // one long paragraph
      {12000, 0.002, false}, // a few long paragraphs
      {9000, 0.05, false},   // many short ones
      {12000, 0.0, true},    // right to left when it leads
  };
  const std::vector<float> wraps = {40.0f, 300.0f, 1000.0f, 0.0f};
  const std::vector<std::size_t> counts = {1, 7, 60, 513};
  int n = 0;
  for (std::size_t face = 0; face < 4; ++face) {
    for (const Params& p : params) {
      const std::string text = random_text(rng, p);
      const float wrap = wraps[static_cast<std::size_t>(n) % wraps.size()];
      const std::size_t rows = counts[static_cast<std::size_t>(n / 2) % counts.size()];
      expect_head_of_whole(face, text, wrap, rows,
                           "face " + std::to_string(face) + ", case " + std::to_string(n) + ", wrap " +
                               std::to_string(wrap) + ", rows " + std::to_string(rows));
      ++n;
    }
  }
}

TEST(LayoutHead, EqualsTheWholeLayoutsRowsOnRandomBidirectionalTexts) {
  // A paragraph takes the direction of its first letter and runs right to
  // left whole, its rows starting from its last characters: the head is
  // shaped from the end, and cut within the paragraph at safe breaks.
  std::mt19937 rng(43);
  std::vector<std::string> mixed = RTL_PIECES;
  mixed.insert(mixed.end(), PIECES.begin(), PIECES.end());
  struct Case {
    const char* what;
    std::string lead;  // a leading letter, which sets the direction
    const std::vector<std::string>& pieces;
    Params params;
  };
  const std::vector<Case> cases = {
      {"right to left", "\u05d0", RTL_PIECES, {14000, 0.0, true}},
      {"right to left, a few paragraphs", "\u0633", RTL_PIECES, {14000, 0.001, true}},
      {"mixed, right to left first", "\u0627", mixed, {14000, 0.0, true}},
      {"one Hebrew letter, then left to right", "\u05d0", PIECES, {14000, 0.0, false}},
      {"mixed, left to right first", "x", mixed, {12000, 0.0, true}},
      {"mixed, many paragraphs", "\u05d0", mixed, {9000, 0.02, true}},
  };
  const std::vector<float> wraps = {40.0f, 300.0f, 1000.0f, 0.0f, 150.0f};
  const std::vector<std::size_t> counts = {1, 7, 25, 60, 140, 513};
  int n = 0;
  for (std::size_t face = 0; face < 4; ++face) {
    for (const Case& c : cases) {
      const std::string text = c.lead + random_text(rng, c.params, c.pieces);
      const float wrap = wraps[static_cast<std::size_t>(n) % wraps.size()];
      const std::size_t rows = counts[static_cast<std::size_t>(n) % counts.size()];
      expect_head_of_whole(face, text, wrap, rows,
                           std::string(c.what) + ", face " + std::to_string(face) + ", case " + std::to_string(n) +
                               ", wrap " + std::to_string(wrap) + ", rows " + std::to_string(rows));
      ++n;
    }
  }
}

TEST(LayoutHead, EdgesOfTheCut) {
  struct Case {
    const char* what;
    std::string text;
    float wrap;
    std::size_t rows;
  };
  std::string words;
  while (words.size() < 30000) words += "lorem ipsum-dolor, ";
  std::string ideographs;
  while (ideographs.size() < 30000) ideographs += "\u6f22\u5b57\u3002\u300d";
  std::string lines;
  for (int i = 0; i < 600; ++i) lines += "abc\n";
  const std::vector<Case> cases = {
      {"no text", "", 100.0f, 3},
      {"rows exactly as asked", lines.substr(0, 4 * 513 - 1), 100.0f, 513},
      {"one row more than asked", lines.substr(0, 4 * 514 - 1), 100.0f, 513},
      {"a paragraph boundary right at the count", lines, 100.0f, 513},
      {"a final line feed", lines.substr(0, 4 * 512), 100.0f, 513},
      {"long words, narrow rows", words, 60.0f, 513},
      {"ideographs never start a row with a stop", ideographs, 75.0f, 300},
      {"nothing wraps", words, paint::WorldPx::UNBOUNDED, 2},
      {"NaN wraps nothing", words, std::nanf(""), 2},
      {"no rows asked", words, 60.0f, 0},
      {"one character a row", std::string(20000, 'x'), 0.0f, 513},
  };
  for (const Case& c : cases) expect_head_of_whole(0, c.text, c.wrap, c.rows, c.what);
}

TEST(LayoutHead, ShapesOnlyTheHeadOfALongText) {
  // Whole layouts are not cached for a cut head: only the head's. A text
  // whose first letter is Hebrew runs right to left whole.
  struct Case {
    const char* what;
    std::string lead;
    std::string words;  // repeated
  };
  const std::vector<Case> cases = {
      {"left to right", "", "many words "},
      {"right to left", "", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd "},
      {"one Hebrew letter, then Latin", "\u05d0", "many words "},
  };
  const auto shaper = Shaper::create(0);
  const FontSpec font{paint::ProportionalFamily{}, 15.0f};
  for (const Case& c : cases) {
    std::string text = c.lead;
    while (text.size() < 2'000'000) text += c.words;
    const paint::HeadLayout head = shaper->layout_head(text, font, 200.0f, 10);
    EXPECT_FALSE(head.whole) << c.what;
    EXPECT_EQ(head.layout->rows.size(), 10u) << c.what;
    EXPECT_EQ(shaper->cache().peek(text, font, 200.0f), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace quernel::text
