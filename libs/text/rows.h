#pragma once
// Breaking placed paragraphs into rows within a wrap width.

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

}  // namespace quernel::text
