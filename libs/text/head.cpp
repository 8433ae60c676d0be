// The head of a layout: the rows of a text up to a count, shaping only what
// they hold. A paragraph's rows depend on that paragraph alone, and within a
// paragraph a row depends only on the glyphs, in visual order, up to the one
// after its end, so rows closed while a paragraph is shaped a piece at a
// time are the whole layout's rows. A paragraph laid out right to left is
// one run, its glyphs last character first: its head is shaped from its end.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/assert.h"
#include "text/place.h"
#include "text/rows.h"
#include "text/shaper.h"

namespace quernel::text {

Shaper::Streamed Shaper::stream_rows(std::string_view paragraph, const paint::FontSpec& font, float wrap,
                                     std::size_t rows, const RowSink& row, const StreamState* resume,
                                     const Checkpoint& checkpoint) const {
  Placing placing(paragraph, metrics_, font);
  RowBreaker breaker(wrap);
  const std::size_t end = std::min<std::size_t>(paragraph.size(), INT_MAX);
  std::size_t closed = 0;
  std::size_t start = 0;
  if (resume) {
    placing.pen = resume->pen;
    placing.glyphs = resume->glyphs;
    breaker = resume->breaker;
    closed = resume->closed;
    start = resume->edge;
  }
  std::size_t read = 0;
  Streamed out = Streamed::Whole;
  shape_pieces(paragraph, PIECE, [&](std::span<const ShapedGlyph> glyphs, std::size_t next, std::size_t shaped) {
    placing.add(glyphs);
    placing.close(next);
    const bool last = shaped >= end;
    // A paragraph that fits stays one row, though a glyph before its last
    // may have overflowed (a negative advance after it).
    const bool one_row = last && fits(placing.glyphs, wrap);
    breaker.feed(placing.glyphs, last, [&](std::size_t first, std::size_t final, float x0) {
      row(placing.glyphs, first, final, x0);
      ++closed;
    });
    if (last) {
      if (one_row && closed > 1) out = Streamed::Unfit;
      return false;
    }
    if (closed >= rows) {
      out = Streamed::Cut;
      return false;
    }
    // Glyphs of closed rows go once they outnumber those kept, so that
    // moving the kept ones down costs no more than placing them did.
    const std::size_t done = breaker.closed_glyphs();
    if (done >= PIECE && 2 * done >= placing.glyphs.size()) breaker.drop_closed(placing.glyphs);
    if (checkpoint && read != SIZE_MAX) checkpoint(shaped, read, placing, breaker, closed);
    return true;
  }, start, &read);
  return out;
}

paint::HeadLayout Shaper::layout_head(std::string_view text, const paint::FontSpec& font, float wrap,
                                      std::size_t rows) const {
  if (const auto* hit = head_cache_.get(text, font, wrap); hit && (*hit)->rows.size() == rows) return {*hit, false};
  if (const auto* hit = cache_.get(text, font, wrap)) {
    paint::HeadLayout head = paint::head_of(*hit, rows);
    if (!head.whole) head_cache_.put(text, font, wrap, head.layout);
    return head;
  }

  const float height = metrics_.line_height(font.size);
  std::vector<paint::Row> laid;
  bool whole = true;
  for (std::size_t start = 0;;) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    const std::size_t before = laid.size();
    if (paragraph.size() <= HEAD_START) {
      break_paragraph(place(shape(paragraph), paragraph, metrics_, font), wrap, height, laid);
    } else {
      const Streamed streamed =
          stream_rows(paragraph, font, wrap, rows - before,
                      [&](const std::vector<paint::Glyph>& glyphs, std::size_t first, std::size_t last, float x0) {
                        laid.push_back(slice_row(glyphs, first, last, x0, height));
                      });
      if (streamed == Streamed::Cut) {
        whole = false;
        break;
      }
      if (streamed == Streamed::Unfit) {
        laid.resize(before);
        break_paragraph(placed_in_pieces(paragraph, font), wrap, height, laid);
      }
    }
    // The last row of a paragraph that more follow ends with a line feed.
    laid.back().newline = feed != std::string_view::npos;
    if (feed == std::string_view::npos) break;
    if (laid.size() >= rows) {
      whole = false;
      break;
    }
    start = feed + 1;
  }
  // A text laid out whole may still have more rows than asked for (its last
  // paragraph was laid out whole).
  paint::HeadLayout head;
  if (whole) {
    auto shared = std::make_shared<const paint::Layout>(stacked(std::move(laid)));
    cache_.put(text, font, wrap, shared);
    head = paint::head_of(std::move(shared), rows);
  } else {
    QUERNEL_ASSERT(laid.size() >= rows, "a cut head holds the rows it keeps");
    laid.resize(rows);
    head = {std::make_shared<const paint::Layout>(stacked(std::move(laid))), false};
  }
  if (!head.whole) head_cache_.put(text, font, wrap, head.layout);
  return head;
}

}  // namespace quernel::text
