// The head of a layout: the rows of a text up to a count, shaping only what
// they hold. A paragraph's rows depend on that paragraph alone, and within a
// paragraph a row depends only on the glyphs, in visual order, up to the one
// after its end, so rows laid out from a trusted head of the glyphs are the
// whole layout's rows, all but the last (which the rest of the paragraph may
// lengthen). A paragraph laid out right to left is one run, its glyphs last
// character first: its head is shaped from its end.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/assert.h"
#include "text/place.h"
#include "text/rows.h"
#include "text/shaper.h"

namespace quernel::text {

namespace {

std::size_t row_count(const std::vector<paint::Glyph>& glyphs, float wrap) { return row_widths(glyphs, wrap).size(); }

}  // namespace

Shaper::ParagraphHead Shaper::paragraph_head(std::string_view paragraph, const paint::FontSpec& font,
                                             float wrap, std::size_t rows) const {
  // Only a paragraph longer than a first head is cut. Its rows are counted
  // when the bytes shaped reach a mark, which moves on to where the rows
  // asked for should end, at least 10 % and at most twice further: pieces
  // shaped are never shaped again.
  if (paragraph.size() <= HEAD_START) return {place(shape(paragraph), paragraph, metrics_, font), true};
  Placing placing(paragraph, metrics_, font);
  placing.glyphs.reserve(char_count(paragraph));  // pages never written are never resident
  std::size_t count_at = HEAD_START;
  bool whole = true;
  shape_pieces(paragraph, PIECE, [&](std::span<const ShapedGlyph> glyphs, std::size_t next, std::size_t shaped) {
    placing.add(glyphs);
    placing.close(next);
    if (rows == SIZE_MAX || shaped < count_at || shaped >= paragraph.size()) return true;
    const std::size_t found = row_count(placing.glyphs, wrap);
    whole = found <= rows;
    const double ahead = found == 0 ? 2.0 : std::clamp(1.05 * static_cast<double>(rows + 1) / static_cast<double>(found), 1.1, 2.0);
    count_at = static_cast<std::size_t>(static_cast<double>(shaped) * ahead);
    return whole;
  });
  return {std::move(placing.glyphs), whole};
}

paint::HeadLayout Shaper::layout_head(std::string_view text, const paint::FontSpec& font, float wrap,
                                      std::size_t rows) const {
  if (const auto* hit = head_cache_.get(text, font, wrap); hit && (*hit)->rows.size() == rows) return {*hit, false};
  if (const auto* hit = cache_.get(text, font, wrap)) {
    paint::HeadLayout head = paint::head_of(*hit, rows);
    if (!head.whole) head_cache_.put(text, font, wrap, head.layout);
    return head;
  }

  std::vector<std::vector<paint::Glyph>> paragraphs;
  std::size_t settled = 0;  // rows of the paragraphs laid out whole
  bool whole = true;
  for (std::size_t start = 0;;) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    ParagraphHead head = paragraph_head(paragraph, font, wrap, rows - settled);
    paragraphs.push_back(std::move(head.glyphs));
    if (!head.whole) {
      whole = false;
      break;
    }
    if (feed == std::string_view::npos) break;
    settled += row_count(paragraphs.back(), wrap);
    if (settled >= rows) {
      // More paragraphs follow: an empty one stands for them, so that the
      // last row kept ends its paragraph as in the whole layout.
      paragraphs.emplace_back();
      whole = false;
      break;
    }
    start = feed + 1;
  }
  paint::Layout layout = rows_of(std::move(paragraphs), metrics_, font, wrap);
  QUERNEL_ASSERT(whole || layout.rows.size() > rows, "a cut head holds more rows than it keeps");
  // A text laid out whole may still have more rows than asked for (its last
  // paragraph was laid out whole).
  paint::HeadLayout head;
  if (whole) {
    auto shared = std::make_shared<const paint::Layout>(std::move(layout));
    cache_.put(text, font, wrap, shared);
    head = paint::head_of(std::move(shared), rows);
  } else {
    head = paint::head_of(std::move(layout), rows);
  }
  if (!head.whole) head_cache_.put(text, font, wrap, head.layout);
  return head;
}

}  // namespace quernel::text
