#pragma once
// Laid-out text as the drawing side sees it, and the one service that lays
// text out. The text library's shaper implements the service; recordings
// take it as a template parameter, so paint does not depend on text.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "geom/pos2.h"
#include "paint/font_spec.h"

namespace quernel::paint {

// World-pixel lengths. As a wrap width, UNBOUNDED means no wrapping.
struct WorldPx {
  static constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();
};

// One placed character. A character that the shaper folded into the glyph
// of an earlier one (a ligature, a combining mark) gets a filler record: no
// glyph id, no advance, standing at the pen after its cluster.
struct Glyph {
  char32_t ch = 0;
  std::optional<std::uint16_t> glyph;  // absent on filler records
  float x = 0.0f;                      // pen position of the left edge within the row, px
  float y = 0.0f;                      // baseline below the row top: the scaled ascent
  float advance = 0.0f;                // px; 0 on filler records
  float ascent = 0.0f;                 // the scaled ascent (equal to y)
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

struct Row {
  std::vector<Glyph> glyphs;  // x rebased so that the first glyph stands at 0
  geom::Vec2 pos;             // top-left corner: x is 0, y the heights of the rows above
  float height = 0.0f;        // the line height, equal for every row of a layout
  bool newline = false;       // ends a paragraph that is not the text's last
  friend bool operator==(const Row&, const Row&) = default;

  // The last glyph's x plus advance; 0 without glyphs.
  float width() const { return glyphs.empty() ? 0.0f : glyphs.back().x + glyphs.back().advance; }
};

struct Layout {
  std::vector<Row> rows;
  geom::Vec2 size;  // the widest row by the sum of the row heights
  friend bool operator==(const Layout&, const Layout&) = default;
};

// The first rows of a layout. When the text lays out in no more rows than
// were asked for, `layout` is the whole layout and `whole` is true; else
// `layout` holds exactly the layout's first rows as asked, its size theirs.
// The layout is shared with the cache that made it, never copied out.
struct HeadLayout {
  std::shared_ptr<const Layout> layout;
  bool whole = true;
  friend bool operator==(const HeadLayout& a, const HeadLayout& b) {
    return a.whole == b.whole && (a.layout == b.layout || (a.layout && b.layout && *a.layout == *b.layout));
  }
};

// The head of a whole layout: its first `rows` rows (the whole, shared,
// when it has no more). From a layout of one's own, the rows are moved.
inline HeadLayout head_of(Layout whole, std::size_t rows) {
  if (whole.rows.size() <= rows) return {std::make_shared<const Layout>(std::move(whole)), true};
  whole.rows.resize(rows);
  float width = 0.0f;
  for (const Row& row : whole.rows) width = std::fmax(width, row.width());
  const float height = whole.rows.empty() ? 0.0f : whole.rows.back().pos.y + whole.rows.back().height;
  whole.size = {width, height};
  return {std::make_shared<const Layout>(std::move(whole)), false};
}

inline HeadLayout head_of(std::shared_ptr<const Layout> whole, std::size_t rows) {
  if (whole->rows.size() <= rows) return {std::move(whole), true};
  // One row more than kept, so that the copy is cut as the whole would be.
  return head_of(Layout{{whole->rows.begin(), whole->rows.begin() + static_cast<std::ptrdiff_t>(rows) + 1}, {}}, rows);
}

// What cutting a text after the first `rows` rows of its layout needs of
// them: the characters of the rows before the last (a glyph record each,
// and one for the line feed that ends a paragraph's last row), and the x
// and advance of each glyph of the last.
struct RowsCut {
  std::uint64_t chars = 0;
  struct Edge {
    float x = 0.0f;
    float advance = 0.0f;
    friend bool operator==(const Edge&, const Edge&) = default;
  };
  std::vector<Edge> last;
  friend bool operator==(const RowsCut&, const RowsCut&) = default;
};

// That of the first `rows` rows (at least one) of a layout's rows.
inline RowsCut rows_cut(std::span<const Row> rows, std::size_t count) {
  RowsCut cut;
  for (std::size_t i = 0; i + 1 < count; ++i) cut.chars += rows[i].glyphs.size() + (rows[i].newline ? 1 : 0);
  for (const Glyph& g : rows[count - 1].glyphs) cut.last.push_back({g.x, g.advance});
  return cut;
}

// That of a layout's first `rows` rows (at least one) from a head of more
// rows; nothing from a head that has no more.
inline std::optional<RowsCut> rows_cut_of(const HeadLayout& head, std::size_t rows) {
  if (rows == 0 || head.layout->rows.size() <= rows) return std::nullopt;
  return rows_cut(head.layout->rows, rows);
}

// The size of the layout a head was cut from when that has at most `rows`
// rows (the head was asked for more), else nothing.
inline std::optional<geom::Vec2> size_within(const HeadLayout& head, std::size_t rows) {
  if (!head.whole || head.layout->rows.size() > rows) return std::nullopt;
  return head.layout->size;
}

// Lays out a text (which may hold line feeds) at a font size and wrap
// width, in pixels of that size.
template <class L>
concept TextLayout = requires(const L& service, std::string_view text, const FontSpec& font,
                              float wrap) {
  { service.layout(text, font, wrap) } -> std::same_as<Layout>;
};

}  // namespace quernel::paint
