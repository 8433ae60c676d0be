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

std::optional<float> Shaper::fitting_pen(std::string_view paragraph, const paint::FontSpec& font, float wrap,
                                         std::size_t* read) const {
  // The pen moves as placing moves it, advance by advance.
  const float scale = font.size / metrics_.units_per_em;
  float pen = 0.0f;
  bool fits = true;
  shape_pieces(paragraph, PIECE, [&](std::span<const ShapedGlyph> glyphs, std::size_t, std::size_t) {
    for (const ShapedGlyph& g : glyphs) pen += g.x_advance * scale;
    fits = wrap >= pen;
    return fits;
  }, 0, read);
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
    std::size_t overflow_read = SIZE_MAX;
    const std::optional<float> pen =
        paragraph.size() > HEAD_START ? fitting_pen(paragraph, font, wrap, &overflow_read) : std::nullopt;
    if (pen) {
      widths.push_back(*pen);
    } else if (paragraph.size() <= HEAD_START) {
      widths = row_widths(place(shape(paragraph), paragraph, metrics_, font), wrap);
    } else {
      const std::size_t left = rows == SIZE_MAX ? SIZE_MAX : rows - m.rows + 1;
      // What cutting the text after its first `rows` rows needs of them, kept
      // when the first paragraph runs past them (its rows end no paragraph).
      const bool keep = m.rows == 0 && rows != SIZE_MAX && rows > 0;
      paint::RowsCut cut;
      // The text so far, as the widths fold into it below.
      Resume now{{}, m.rows, width, y};
      // States from a row before the last two asked for on, and the one
      // before those: a text cut short within its last row resumes there.
      std::vector<Resume> resumes;
      const std::size_t near = rows > m.rows + 2 ? rows - 2 - m.rows : 0;
      const Checkpoint checkpoint = [&](std::size_t edge, std::size_t read, const Placing& placing,
                                        const RowBreaker& breaker, std::size_t closed) {
        if (closed < near) resumes.clear();
        now.state = {edge, read, placing.pen, placing.glyphs, breaker, closed};
        resumes.push_back(now);
      };
      const Streamed streamed = stream_rows(
          paragraph, font, wrap, left,
          [&](const std::vector<paint::Glyph>& glyphs, std::size_t first, std::size_t last, float x0) {
            widths.push_back(row_width(glyphs, last, x0));
            now.width = std::fmax(now.width, widths.back());
            now.y += height;
            ++now.rows;
            if (keep && now.rows < rows) cut.chars += last + 1 - first;
            if (keep && now.rows == rows)
              for (std::size_t k = first; k <= last; ++k) cut.last.push_back({glyphs[k].x - x0, glyphs[k].advance});
          },
          nullptr, rows == SIZE_MAX ? Checkpoint{} : checkpoint);
      if (streamed == Streamed::Cut) {
        std::optional<paint::RowsCut> kept;
        if (keep) kept = std::move(cut);
        return {rows, {}, true, start, overflow_read, std::move(resumes), std::move(kept)};
      }
      if (streamed == Streamed::Unfit) widths = row_widths(placed_in_pieces(paragraph, font), wrap);
    }
    for (const float w : widths) {
      width = std::fmax(width, w);
      y += height;
    }
    m.rows += widths.size();
    if (m.rows > rows) return {rows, {}, true, 0, SIZE_MAX, {}, std::nullopt};
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  m.size = {width, y};
  return m;
}

std::optional<Shaper::Measure> Shaper::resumed(std::string_view shown, std::size_t kept, std::string_view text,
                                                const paint::FontSpec& font, float wrap) const {
  const Measure* cut = sizes_.peek(text, font, wrap);
  if (!cut || !cut->over || cut->resumes.empty()) return std::nullopt;
  // The paragraph `shown` ends in starts where the one measured did, and
  // holds its bytes up to `kept`.
  const std::size_t start = cut->paragraph;
  if (kept < start || kept > shown.size() || kept > text.size()) return std::nullopt;
  if (shown.substr(0, kept) != text.substr(0, kept) || shown.find('\n', start) != std::string_view::npos)
    return std::nullopt;
  const std::string_view paragraph = shown.substr(start);
  const std::size_t end = text.find('\n', start);
  const std::string_view measured =
      text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  const std::size_t shared = kept - start;
  // Measuring `shown` would find its paragraph overflow its first row from
  // the same bytes, and shape it in the same script, piece by piece up to
  // a state that read no further than the bytes the two share.
  if (paragraph.size() <= HEAD_START || cut->overflow_read > shared) return std::nullopt;
  if (paragraph_script(paragraph) != paragraph_script(measured)) return std::nullopt;
  const Resume* from = nullptr;
  for (const Resume& r : cut->resumes)
    if (r.state.read <= shared) from = &r;
  if (!from) return std::nullopt;

  const float height = metrics_.line_height(font.size);
  Measure m;
  m.rows = from->rows;
  float width = from->width;
  float y = from->y;
  const Streamed streamed = stream_rows(
      paragraph, font, wrap, SIZE_MAX,
      [&](const std::vector<paint::Glyph>& glyphs, std::size_t, std::size_t last, float x0) {
        width = std::fmax(width, row_width(glyphs, last, x0));
        y += height;
        ++m.rows;
      },
      &from->state);
  if (streamed != Streamed::Whole) return std::nullopt;
  m.size = {width, y};
  return m;
}

geom::Vec2 Shaper::layout_size_after(std::string_view shown, std::size_t kept, std::string_view text,
                                     const paint::FontSpec& font, float wrap) const {
  if (const Measure* known = sizes_.get(shown, font, wrap); known && !known->over) return known->size;
  if (std::optional<Measure> m = resumed(shown, kept, text, font, wrap)) {
    const geom::Vec2 size = m->size;
    sizes_.put(shown, font, wrap, std::move(*m));
    return size;
  }
  return layout_size(shown, font, wrap);
}

std::optional<paint::RowsCut> Shaper::rows_cut(std::string_view text, const paint::FontSpec& font, float wrap,
                                               std::size_t rows) const {
  if (const Measure* known = sizes_.get(text, font, wrap); known && known->over && known->rows == rows && known->cut)
    return known->cut;
  return paint::rows_cut_of(layout_head(text, font, wrap, rows + 1), rows);
}

std::optional<geom::Vec2> Shaper::layout_size_within(std::string_view text, const paint::FontSpec& font, float wrap,
                                                     std::size_t rows) const {
  if (const Measure* known = sizes_.get(text, font, wrap)) {
    if (!known->over) return known->rows <= rows ? std::optional(known->size) : std::nullopt;
    if (known->rows >= rows) return std::nullopt;
  } else if (const auto* whole = cache_.get(text, font, wrap)) {
    return (*whole)->rows.size() <= rows ? std::optional((*whole)->size) : std::nullopt;
  }
  const Measure m = measure(text, font, wrap, rows);
  sizes_.put(text, font, wrap, m);
  return m.over ? std::nullopt : std::optional(m.size);
}

}  // namespace quernel::text
