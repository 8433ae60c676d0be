// The head of a layout: the rows of a text up to a count, shaping only what
// they hold. A paragraph's rows depend on that paragraph alone, and within a
// paragraph a row depends only on the glyphs, in visual order, up to the one
// after its end, so rows laid out from a trusted head of the glyphs are the
// whole layout's rows, all but the last (which the rest of the paragraph may
// lengthen). A paragraph laid out right to left is one run, its glyphs last
// character first: its head is shaped from its end.

#include <utility>
#include <vector>

#include "base/assert.h"
#include "text/place.h"
#include "text/rows.h"
#include "text/shaper.h"

namespace quernel::text {

// A paragraph's glyphs: all of them, or a head whose rows, all but the last,
// outnumber those asked for.
struct Shaper::ParagraphHead {
  std::vector<paint::Glyph> glyphs;
  bool whole = true;
};

namespace {

std::size_t row_count(const std::vector<paint::Glyph>& glyphs, const FaceMetrics& metrics,
                      const paint::FontSpec& font, float wrap) {
  return rows_of({glyphs}, metrics, font, wrap).rows.size();
}

}  // namespace

Shaper::ParagraphHead Shaper::paragraph_head(std::string_view paragraph, const paint::FontSpec& font,
                                             float wrap, std::size_t rows) const {
  // Only a paragraph longer than a first head is cut.
  const std::uint32_t script = paragraph.size() > HEAD_START ? paragraph_script(paragraph) : 0;
  for (std::size_t length = HEAD_START; length < paragraph.size(); length *= 2) {
    const std::optional<ShapedHead> head = shape_head(paragraph, script, length);
    if (!head) continue;
    std::vector<paint::Glyph> glyphs = place(head->glyphs, paragraph, metrics_, font, head->next);
    if (row_count(glyphs, metrics_, font, wrap) > rows) return {std::move(glyphs), false};
    if (length > paragraph.size() / 2) break;
  }
  return {place(shape(paragraph), paragraph, metrics_, font), true};
}

paint::HeadLayout Shaper::layout_head(std::string_view text, const paint::FontSpec& font, float wrap,
                                      std::size_t rows) const {
  if (const paint::Layout* hit = cache_.get(text, font, wrap)) return paint::head_of(*hit, rows);
  if (const paint::Layout* hit = head_cache_.get(text, font, wrap); hit && hit->rows.size() == rows)
    return {*hit, false};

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
    settled += row_count(paragraphs.back(), metrics_, font, wrap);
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
  // A text laid out whole may still have more rows than asked for (its last
  // paragraph was laid out whole).
  if (whole) cache_.put(text, font, wrap, layout);
  QUERNEL_ASSERT(whole || layout.rows.size() > rows, "a cut head holds more rows than it keeps");
  paint::HeadLayout head = paint::head_of(layout, rows);
  if (!head.whole) head_cache_.put(text, font, wrap, head.layout);
  return head;
}

}  // namespace quernel::text
