// The size of a layout without its rows: a paragraph that fits on one row
// is shaped in pieces and only its pen kept, so a long run of zero-width
// characters costs no glyph records; a paragraph that wraps is laid out a
// head at a time, as far as the rows asked for.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "text/place.h"
#include "text/rows.h"
#include "text/shaper.h"

namespace quernel::text {

std::optional<float> Shaper::fitting_pen(std::string_view paragraph, const paint::FontSpec& font, float wrap) const {
  // The pen moves as placing moves it, advance by advance.
  const float scale = font.size / metrics_.units_per_em;
  float pen = 0.0f;
  bool fits = true;
  shape_pieces(paragraph, PIECE, [&](std::span<const ShapedGlyph> glyphs, std::size_t, std::size_t) {
    for (const ShapedGlyph& g : glyphs) pen += g.x_advance * scale;
    fits = wrap >= pen;
    return fits;
  });
  if (!fits) return std::nullopt;
  return pen;
}

Shaper::Measure Shaper::measure(std::string_view text, const paint::FontSpec& font, float wrap,
                                std::size_t rows) const {
  // Rows add up as `rows_of` adds them: widths by fmax, heights one by one.
  const float height = metrics_.line_height(font.size);
  Measure m;
  float width = 0.0f;
  float y = 0.0f;
  for (std::size_t start = 0;;) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    std::vector<float> widths;
    const std::optional<float> pen =
        paragraph.size() > HEAD_START ? fitting_pen(paragraph, font, wrap) : std::nullopt;
    if (pen) {
      widths.push_back(*pen);
    } else if (paragraph.size() <= HEAD_START) {
      widths = row_widths(place(shape(paragraph), paragraph, metrics_, font), wrap);
    } else {
      const std::size_t left = rows == SIZE_MAX ? SIZE_MAX : rows - m.rows + 1;
      // The first paragraph's rows are kept for the head `layout_head`
      // would lay out of this text, rows + 1 rows, in case they run past.
      const bool keep = m.rows == 0 && rows != SIZE_MAX;
      std::vector<paint::Row> kept;
      const Streamed streamed =
          stream_rows(paragraph, font, wrap, left,
                      [&](const std::vector<paint::Glyph>& glyphs, std::size_t first, std::size_t last, float x0) {
                        widths.push_back(row_width(glyphs, last, x0));
                        if (keep && kept.size() < left) kept.push_back(slice_row(glyphs, first, last, x0, height));
                      });
      if (streamed == Streamed::Cut) {
        if (keep) head_cache_.put(text, font, wrap, std::make_shared<const paint::Layout>(stacked(std::move(kept))));
        return {rows, {}, true};
      }
      if (streamed == Streamed::Unfit) widths = row_widths(placed_in_pieces(paragraph, font), wrap);
    }
    for (const float w : widths) {
      width = std::fmax(width, w);
      y += height;
    }
    m.rows += widths.size();
    if (m.rows > rows) return {rows, {}, true};
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  m.size = {width, y};
  return m;
}

std::optional<geom::Vec2> Shaper::layout_size_within(std::string_view text, const paint::FontSpec& font, float wrap,
                                                     std::size_t rows) const {
  if (const std::shared_ptr<const Measure> known = sizes_.get(text, font, wrap)) {
    if (!known->over) return known->rows <= rows ? std::optional(known->size) : std::nullopt;
    if (known->rows >= rows) return std::nullopt;
  } else if (const std::shared_ptr<const paint::Layout> whole = cache_.get(text, font, wrap)) {
    return whole->rows.size() <= rows ? std::optional(whole->size) : std::nullopt;
  }
  auto m = std::make_shared<const Measure>(measure(text, font, wrap, rows));
  sizes_.put(text, font, wrap, m);
  return m->over ? std::nullopt : std::optional(m->size);
}

}  // namespace quernel::text
