/*
 * Breaks placed paragraphs into rows and stacks them into a layout. A paragraph that fits stays
 * one row; otherwise RowBreaker notes the latest break opportunity of each class and, at the first
 * overflowing glyph, ends the row at the best one and starts the next at x 0. row_widths and
 * break_paragraph share this path; rows_of flags paragraph ends and hands the rows to stacked.
 */
#include "text/rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "base/utf8.h"
#include "paint/unicode.h"

namespace quernel::text {

const std::string_view NO_LINE_START =
    ")]\uFF5D\u3015\u3009\u300B\u300D\u300F\u3011\u3019\u3017\u301F'\"\uFF60\u00BB\u30FD\u30FE"
    "\u30FC\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u3041\u3043"
    "\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096\u31F0\u31F1\u31F2\u31F3\u31F4"
    "\u31F5\u31F6\u31F7\u31F8\u31F9\u31FA\u31FB\u31FC\u31FD\u31FE\u31FF\u3005\u303B\u2010\u30A0"
    "\u2013\u301C?!\u203C\u2047\u2048\u2049\u30FB\u3001:;,\u3002.";

namespace {

// NO_LINE_START decoded and sorted, for lookups.
struct NoLineStartSet {
  // Filled up to its capacity while decoding; only the first `count` entries are sorted and
  // searched.
  std::array<char32_t, 78> chars{};
  std::size_t count = 0;

  NoLineStartSet() {
    std::size_t at = 0;
    while (at < NO_LINE_START.size() && count < chars.size()) {
      const base::Decoded d = base::decode_utf8(NO_LINE_START, at);
      chars[count++] = d.ch;
      at += d.length;
    }
    std::sort(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(count));
  }

  bool contains(char32_t c) const {
    return std::binary_search(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(count), c);
  }
};

// Printable ASCII other than letters, digits and space, which lie between these ranges.
constexpr bool is_ascii_punctuation(char32_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

paint::Row make_row(std::vector<paint::Glyph> glyphs, float height) {
  paint::Row row;
  row.glyphs = std::move(glyphs);
  row.height = height;
  return row;
}

}  // namespace

// A NaN wrap fails this test, but the breaker's overflow comparison is also false for NaN, so the
// paragraph still comes out as one row.
bool fits(const std::vector<paint::Glyph>& glyphs, float wrap) {
  return glyphs.empty() || wrap >= glyphs.back().x + glyphs.back().advance;
}

// Inclusive of `last`; "abc def" broken after its space gives "def" with x0 40, so x 0, 10, 20.
paint::Row slice_row(const std::vector<paint::Glyph>& glyphs, std::size_t first, std::size_t last, float x0,
                     float height) {
  std::vector<paint::Glyph> row(glyphs.begin() + static_cast<std::ptrdiff_t>(first),
                                glyphs.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  for (paint::Glyph& g : row) g.x -= x0;
  return make_row(std::move(row), height);
}

// The latest of white space and both CJK kinds wins; a hyphen only when none exist. For "abc
// def-ghi" at wrap 95, glyph 9 overflows and the space at 3 beats the hyphen at 7.
std::optional<std::size_t> RowBreaker::Opportunities::best() const {
  std::optional<std::size_t> soft;
  for (const auto& o : {whitespace, after_cjk, before_cjk}) {
    if (o && (!soft || *o > *soft)) soft = o;
  }
  if (soft) return soft;
  if (hyphen) return hyphen;
  return punctuation;
}

// Later opportunities survive, so a comma past the break can end the next row.
void RowBreaker::Opportunities::forget_through(std::size_t index) {
  for (auto* o : {&whitespace, &after_cjk, &before_cjk, &hyphen, &punctuation}) {
    if (*o && **o <= index) o->reset();
  }
}

void RowBreaker::Opportunities::shift(std::size_t by) {
  for (auto* o : {&whitespace, &after_cjk, &before_cjk, &hyphen, &punctuation}) {
    if (*o) **o -= by;
  }
}

// The first matching class wins, and CJK classes look at the next glyph. In "漢漢ッ" the second
// ideograph is no after-CJK opportunity, since the small kana may not start a row, but it precedes
// a CJK glyph, so it becomes before_cjk and the row still breaks there.
void RowBreaker::Opportunities::classify(const std::vector<paint::Glyph>& glyphs, std::size_t k) {
  const char32_t c = glyphs[k].ch;
  const bool last = k + 1 == glyphs.size();
  const char32_t next = last ? 0 : glyphs[k + 1].ch;
  if (paint::is_white_space(c) && c != U'\u00A0') {
    whitespace = k;
  } else if (is_cjk(c) && (last || !is_no_line_start(next))) {
    after_cjk = k;
  } else if (c == U'-') {
    hyphen = k;
  } else if (is_ascii_punctuation(c)) {
    punctuation = k;
  } else if (!last && is_cjk(next)) {
    before_cjk = k;
  }
}

// Kept opportunities all lie at or past start_, so shifting by start_ - 1 leaves them at 1 or more
// and never wraps.
void RowBreaker::drop_closed(std::vector<paint::Glyph>& glyphs) {
  const std::size_t drop = closed_glyphs();
  if (drop == 0) return;
  glyphs.erase(glyphs.begin(), glyphs.begin() + static_cast<std::ptrdiff_t>(drop));
  opportunities_.shift(drop);
  next_ -= drop;
  start_ -= drop;
}

bool is_no_line_start(char32_t c) {
  static const NoLineStartSet set;
  return set.contains(c);
}

std::vector<float> row_widths(const std::vector<paint::Glyph>& glyphs, float wrap) {
  if (fits(glyphs, wrap)) return {glyphs.empty() ? 0.0f : glyphs.back().x + glyphs.back().advance};
  std::vector<float> widths;
  RowBreaker(wrap).feed(glyphs, true, [&](std::size_t, std::size_t last, float x0) {
    widths.push_back(row_width(glyphs, last, x0));
  });
  return widths;
}

void break_paragraph(std::vector<paint::Glyph> glyphs, float wrap, float height,
                     std::vector<paint::Row>& rows) {
  if (fits(glyphs, wrap)) {
    rows.push_back(make_row(std::move(glyphs), height));
    return;
  }
  RowBreaker(wrap).feed(glyphs, true, [&](std::size_t first, std::size_t last, float x0) {
    rows.push_back(slice_row(glyphs, first, last, x0, height));
  });
}

paint::Layout rows_of(std::vector<std::vector<paint::Glyph>> paragraphs, const FaceMetrics& metrics,
                      const paint::FontSpec& font, float wrap) {
  const float height = metrics.line_height(font.size);
  paint::Layout layout;
  layout.rows.reserve(paragraphs.size());
  for (std::size_t j = 0; j < paragraphs.size(); ++j) {
    break_paragraph(std::move(paragraphs[j]), wrap, height, layout.rows);
    // Each paragraph adds at least one row, an empty paragraph one empty row, so back() is its
    // last; all but the final paragraph's end in a newline.
    layout.rows.back().newline = j + 1 != paragraphs.size();
  }
  return stacked(std::move(layout.rows));
}

paint::Layout stacked(std::vector<paint::Row> rows) {
  paint::Layout layout;
  layout.rows = std::move(rows);
  float y = 0.0f;
  float width = 0.0f;
  for (paint::Row& row : layout.rows) {
    row.pos = {0.0f, y};
    y += row.height;
    width = std::fmax(width, row.width());  // a NaN width is ignored
  }
  layout.size = {width, y};
  return layout;
}

}  // namespace quernel::text
