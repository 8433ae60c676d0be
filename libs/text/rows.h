#pragma once
// Breaking placed paragraphs into rows within a wrap width.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "paint/font_spec.h"
#include "paint/text.h"
#include "text/metrics.h"

namespace quernel::text {

// Characters that must not begin a row after a CJK character (closing
// brackets and quotes, small kana, iteration marks, prolonged sound marks,
// and the stops and commas), as one UTF-8 string.
extern const std::string_view NO_LINE_START;

bool is_no_line_start(char32_t c);

// The CJK ranges that offer a break between any two of their characters.
constexpr bool is_cjk(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x2B740 && c <= 0x2B81F) || (c >= 0x3040 && c <= 0x309F) ||
         (c >= 0x30A0 && c <= 0x30FF);
}

// Whether a placed paragraph fits within `wrap` on one row: its last
// glyph's x plus advance (it holds none, or the wrap width is at least that).
bool fits(const std::vector<paint::Glyph>& glyphs, float wrap);

// Where a row of glyphs last..first moved left by x0 ends: its width.
inline float row_width(const std::vector<paint::Glyph>& glyphs, std::size_t last, float x0) {
  return (glyphs[last].x - x0) + glyphs[last].advance;
}

// Glyphs first..=last moved left by x0, as a row of that height.
paint::Row slice_row(const std::vector<paint::Glyph>& glyphs, std::size_t first, std::size_t last, float x0,
                     float height);

// Breaks a paragraph that does not fit into rows, its glyphs fed as they
// are placed: a row ends where the next glyph would overflow it (see
// `rows_of`). A row depends only on the glyphs up to the one after it, so
// the rows closed from the head of a paragraph are the whole paragraph's.
class RowBreaker {
 public:
  explicit RowBreaker(float wrap) : wrap_(wrap) {}

  // Takes the glyphs `glyphs` gained since the last call, all but the last
  // unless `end` (a glyph's class depends on the one after it), and calls
  // `emit(first, last, x0)` for each row closed: glyphs first..=last moved
  // left by x0. At `end` the paragraph's last row is emitted too.
  template <class Emit>
  void feed(const std::vector<paint::Glyph>& glyphs, bool end, Emit&& emit) {
    const std::size_t until = end ? glyphs.size() : glyphs.size() - (glyphs.empty() ? 0 : 1);
    for (; next_ < until; ++next_) {
      const std::size_t k = next_;
      if (wrap_ < glyphs[k].x + glyphs[k].advance - x0_) {
        std::optional<std::size_t> row_end = opportunities_.best();
        if (!row_end && k > 0) row_end = k - 1;
        if (row_end) {
          emit(start_, *row_end, x0_);
          start_ = *row_end + 1;
          x0_ = glyphs[start_].x;
          opportunities_.forget_through(*row_end);
        }
      }
      opportunities_.classify(glyphs, k);
    }
    if (end && start_ < glyphs.size()) emit(start_, glyphs.size() - 1, x0_);
  }

  // Drops the glyphs of the rows closed, all but the last (so that a glyph
  // index stays above 0 once a row closed), from the front of `glyphs`,
  // which otherwise only grows between calls.
  void drop_closed(std::vector<paint::Glyph>& glyphs);
  // The glyphs of `glyphs` that drop_closed would drop.
  std::size_t closed_glyphs() const { return start_ == 0 ? 0 : start_ - 1; }

 private:
  // The latest glyph of each class after which a row may end.
  struct Opportunities {
    std::optional<std::size_t> whitespace;
    std::optional<std::size_t> after_cjk;
    std::optional<std::size_t> before_cjk;
    std::optional<std::size_t> hyphen;
    std::optional<std::size_t> punctuation;

    std::optional<std::size_t> best() const;
    // Forgets the opportunities at or before a break.
    void forget_through(std::size_t index);
    // Counts indices from `by` glyphs later.
    void shift(std::size_t by);
    void classify(const std::vector<paint::Glyph>& glyphs, std::size_t k);
  };

  float wrap_;
  std::size_t next_ = 0;   // the next glyph to take
  std::size_t start_ = 0;  // the first glyph of the row open
  float x0_ = 0.0f;        // its x
  Opportunities opportunities_;
};

// A paragraph that fits (or holds no glyphs) stays one row. Otherwise a row
// ends where the next glyph would overflow it, at the latest white space or
// CJK opportunity, else the latest hyphen-minus, else the latest ASCII
// punctuation, else just before the overflowing glyph; a paragraph's first
// glyph always stays on its row. Breaking white space and punctuation end
// their row. A NaN wrap width never breaks.
// The width of each row one placed paragraph breaks into, as `rows_of`
// lays them out, without making the rows.
std::vector<float> row_widths(const std::vector<paint::Glyph>& glyphs, float wrap);

paint::Layout rows_of(std::vector<std::vector<paint::Glyph>> paragraphs, const FaceMetrics& metrics,
                      const paint::FontSpec& font, float wrap);

// One placed paragraph's rows, as `rows_of` breaks it, added to `rows`.
void break_paragraph(std::vector<paint::Glyph> glyphs, float wrap, float height, std::vector<paint::Row>& rows);

// Rows stacked into a layout: each row's y the heights of the rows above,
// the size the widest row by the sum of the heights.
paint::Layout stacked(std::vector<paint::Row> rows);

}  // namespace quernel::text
