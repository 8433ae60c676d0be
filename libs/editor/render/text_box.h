#pragma once
// Free text boxes: the box's rectangle (measured, or estimated from
// character counts before measurement), the measured extent for the cache,
// the part of the text that is shown, and its drawing.

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/assert.h"
#include "base/numeric.h"
#include "doc/grid.h"
#include "doc/non_zero.h"
#include "editor/render/draw_context.h"
#include "geom/grid.h"
#include "geom/rect.h"
#include "paint/renderer.h"
#include "paint/text.h"

namespace quernel::editor::render {

inline constexpr std::size_t ROW_CAP = 512;
inline constexpr std::uint32_t COLUMN_CAP = 132;
inline constexpr float ESTIMATE_CHAR_WIDTH = 9.0f;
inline constexpr float BOX_MARGIN = 8.0f;
inline constexpr float TEXT_INSET = 4.0f;
inline constexpr std::string_view ELLIPSIS = "\u2026";

using BoxWidth = std::optional<doc::NonZeroU32>;

// The box's rectangle from its top-left corner: the measured extent in
// cells when there is one, else an estimate of 9 px per character and
// 19.5 px per row.
geom::Rect box_rect(std::optional<doc::GridSize> extent, std::string_view text, BoxWidth width,
                    geom::Pos2 top_left);

// The byte length of the first `chars` characters (all of a shorter text).
std::size_t prefix_bytes(std::string_view text, std::uint64_t chars);

// The shown part of a text laid out in `rows`: nothing (the text itself)
// up to 512 rows; else the characters of the first 511 rows with their line
// feeds, those of row 512 that end within `budget` (world px; the rows'
// lengths are `scale` times theirs), and an ellipsis.
std::optional<std::string> elided(std::string_view text, std::span<const paint::Row> rows, float budget,
                                  float scale = 1.0f);
// The same from what the first 512 rows of a longer layout hold.
std::string elided(std::string_view text, const paint::RowsCut& cut, float budget, float scale);

// The width of the digit zero, the unit of the column cap.
template <class R>
float zero_width(const paint::FontSpec& font, R& renderer) {
  return renderer.text_size("0", font).x;
}

// The wrap width of a box: 132 zeros wide, or its own width less the margin.
template <class R>
float box_wrap_width(const paint::FontSpec& font, R& renderer, BoxWidth width) {
  const float w0 = zero_width(font, renderer);
  float wrap = std::fmax(static_cast<float>(COLUMN_CAP) * w0, 0.0f);
  if (width) wrap = std::fmin(wrap, std::fmax(geom::grid::cells_to_px(width->get()) - BOX_MARGIN, 0.0f));
  return wrap;
}

// The text as a box shows it: elided past 512 rows, with its size in world
// pixels and the wrap width it was laid out with.
struct ShownText {
  std::string_view original;
  std::optional<std::string> cut;  // the elided copy, when the text was cut
  geom::Vec2 size;
  geom::Vec2 laid;  // the size at the renderer's scale, as it lays the shown text out
  float wrap = 0.0f;

  // Borrows `text`, which must outlive the result unless it was cut.
  std::string_view text() const { return cut ? std::string_view(*cut) : original; }

  template <class R>
  static ShownText lay_out(const paint::FontSpec& font, R& renderer, std::string_view text, BoxWidth width) {
    ShownText shown;
    shown.original = text;
    shown.wrap = box_wrap_width(font, renderer, width);
    const float scale = renderer.scale();
    const auto set_sizes = [&](geom::Vec2 device) {
      shown.laid = device;
      shown.size = {device.x / scale, device.y / scale};
    };
    // A text of no more rows than a box shows is shown whole: its size is
    // all that is needed of it.
    if (const std::optional<geom::Vec2> size = paint::laid_out_size_within(renderer, text, font, shown.wrap, ROW_CAP)) {
      set_sizes(*size);
      return shown;
    }
    // Else what its first rows hold, from the shaper's measuring when it
    // kept it, and read in world pixels.
    const std::optional<paint::RowsCut> rows = paint::laid_out_rows_cut(renderer, text, font, shown.wrap, ROW_CAP);
    if (!rows) {
      set_sizes(paint::laid_out_size(renderer, text, font, shown.wrap));
      return shown;
    }
    const float ellipsis = renderer.text_size(ELLIPSIS, font).x;
    const float budget = std::fmax(shown.wrap - std::fmax(ellipsis, 0.0f), 0.0f);
    shown.cut = elided(text, *rows, budget, scale);
    // The shown text is the text's first bytes and an ellipsis: its size
    // is measured on from where the text's was.
    set_sizes(paint::laid_out_size_after(renderer, *shown.cut, shown.cut->size() - ELLIPSIS.size(), text, font,
                                         shown.wrap));
    return shown;
  }
};

// Whole cells of a measured box, at least one; the width of a box with a
// width of its own is that width unless it exceeds the column cap.
inline doc::GridSize box_extent(geom::Vec2 shown_size, float w0, BoxWidth width) {
  // The cells that cover px and the margin, at least one.
  const auto covering = [](float px) { return std::fmax(std::ceil((px + BOX_MARGIN) / geom::GRID_SIZE), 1.0f); };
  const float h = covering(shown_size.y);
  float w;
  if (width) {
    const float cap = covering(std::fmax(static_cast<float>(COLUMN_CAP) * w0, 0.0f));
    w = std::fmin(cap, static_cast<float>(width->get()));
  } else {
    w = covering(shown_size.x);
  }
  return {base::saturating_cast<std::uint32_t>(w), base::saturating_cast<std::uint32_t>(h)};
}

// The extent the cache keeps for a box of that text and width.
template <class R>
doc::GridSize measure_box_size(const paint::FontSpec& font, R& renderer, std::string_view text, BoxWidth width) {
  const ShownText shown = ShownText::lay_out(font, renderer, text, width);
  return box_extent(shown.size, zero_width(font, renderer), width);
}

// The shown text of a box at its top-left corner, 4 px in, in role 26.
template <class R>
void draw_text(std::string_view text, BoxWidth width, const DrawContext<R>& ctx, geom::Pos2 top_left) {
  if (text.empty()) return;
  const paint::FontSpec& font = ctx.font(paint::FONT_TITLE);
  const ShownText shown = ShownText::lay_out(font, ctx.renderer, text, width);
  paint::text_wrapped_laid(ctx.renderer, paint::TOP_LEFT, shown.text(), font, ctx.color(paint::role::TEXT_BOX_TEXT),
                           {top_left.x + TEXT_INSET, top_left.y + TEXT_INSET}, shown.wrap, shown.laid);
}

}  // namespace quernel::editor::render
