/*
 * Counts UTF-8 characters by skipping continuation bytes, both to find the byte length of a
 * character prefix and to estimate an unmeasured box's size from its lines. The elided overloads
 * turn a layout longer than ROW_CAP rows into its kept prefix and an ellipsis.
 */
#include "editor/render/text_box.h"

#include <algorithm>
#include <limits>

#include "paint/huge_pages.h"

namespace quernel::editor::render {

namespace {

// Continuation bytes have the form 10xxxxxx; every other byte starts a character.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::uint64_t char_count(std::string_view text) {
  std::uint64_t n = 0;
  for (const char c : text)
    if (!is_continuation(c)) ++n;
  return n;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::size_t prefix_bytes(std::string_view text, std::uint64_t chars) {
  std::size_t at = 0;
  // Continuation bytes never stop the walk, so the cut falls on the next lead byte: a two-byte
  // character then x with chars 1 gives 2, and chars 0 gives 0.
  for (std::uint64_t seen = 0; at < text.size(); ++at) {
    if (is_continuation(text[at])) continue;
    if (seen == chars) break;
    ++seen;
  }
  return at;
}

geom::Rect box_rect(std::optional<doc::GridSize> extent, std::string_view text, BoxWidth width,
                    geom::Pos2 top_left) {
  if (extent) {
    return {top_left, {top_left.x + geom::grid::cells_to_px(extent->w),
                       top_left.y + geom::grid::cells_to_px(extent->h)}};
  }
  std::uint64_t per_line = COLUMN_CAP;
  if (width) {
    // The width less the 8 px margin, at 9 px per character, clamped to 1..132: a width of 98 px
    // fits 10.
    const std::int64_t fit = (std::int64_t{width->get()} * geom::grid::CELL_PX - 8) / 9;
    per_line = static_cast<std::uint64_t>(std::clamp<std::int64_t>(fit, 1, COLUMN_CAP));
  }
  std::uint64_t longest = 1;
  std::uint64_t rows = 0;
  // Lines end at line feeds, each losing a final carriage return; a final
  // line feed starts no further line and the empty text has none.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::uint64_t chars = char_count(line);
    longest = std::max(longest, chars);
    // An empty line still takes one row; a longer one wraps into ceil(chars / per_line) rows, so
    // 300 characters at 132 per row take 3.
    rows = saturating_add(rows, std::max<std::uint64_t>(1, (chars + per_line - 1) / per_line));
    start = next;
  }
  const float w = width ? geom::grid::cells_to_px(width->get())
                        : static_cast<float>(std::min(longest, per_line)) * ESTIMATE_CHAR_WIDTH + BOX_MARGIN;
  // Empty text still gets one row, and rows past 512 add no height; each row is 15 px times 1.3,
  // so two rows with the margin give 47 px.
  const float row_px = rows == 0 ? 15.0f : static_cast<float>(std::min<std::uint64_t>(rows, ROW_CAP)) * 15.0f;
  const float h = row_px * 1.3f + BOX_MARGIN;
  return {top_left, {top_left.x + w, top_left.y + h}};
}

std::optional<std::string> elided(std::string_view text, std::span<const paint::Row> rows, float budget,
                                  float scale) {
  if (rows.size() <= ROW_CAP) return std::nullopt;
  return elided(text, paint::rows_cut(rows, ROW_CAP), budget, scale);
}

std::string elided(std::string_view text, const paint::RowsCut& cut, float budget, float scale) {
  std::uint64_t chars = cut.chars;
  for (const paint::RowsCut::Edge& g : cut.last) {
    // Glyphs count only while their right end, brought to world px by dividing by scale, fits the
    // budget; the first that does not, or a NaN, ends the row.
    if (!(g.x / scale + g.advance / scale <= budget)) break;
    ++chars;
  }
  const std::string_view kept = text.substr(0, prefix_bytes(text, chars));
  std::string out = paint::text_buffer(kept.size() + ELLIPSIS.size());
  out.append(kept);
  out.append(ELLIPSIS);
  return out;
}

}  // namespace quernel::editor::render
