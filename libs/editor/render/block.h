#pragma once
// A block's outline, title and type label, and the previews of a block
// being moved or resized.

#include <cmath>
#include <string_view>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "doc/grid_bridge.h"
#include "doc/values.h"
#include "editor/render/draw_context.h"
#include "editor/render/label.h"
#include "editor/render/resize_mode.h"
#include "editor/render/roles.h"
#include "editor/render/shown_line.h"
#include "editor/render/title_text.h"
#include "geom/grid.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float INNER_OUTLINE_INSET = 3.75f;
inline constexpr std::uint32_t INNER_OUTLINE_FLAG = 1u << 8;

// The outline flags of a block: its accent role in bits 16..23, and bit 8
// when it holds blocks of its own (a double frame).
constexpr std::uint32_t block_outline_flags(doc::Role role, bool has_child_block) {
  const std::uint32_t accent = 8u + static_cast<std::uint32_t>(role);
  return (accent << 16) | (has_child_block ? INNER_OUTLINE_FLAG : 0u);
}

constexpr geom::Rect shrink(const geom::Rect& r, float by) {
  return {{r.min.x + by, r.min.y + by}, {r.max.x - by, r.max.y - by}};
}

// Each coordinate rounded to the nearest whole cell, halves away from zero.
inline geom::Rect snap_to_cells(const geom::Rect& r) {
  using geom::grid::snap_to_cell;
  return {{snap_to_cell(r.min.x), snap_to_cell(r.min.y)}, {snap_to_cell(r.max.x), snap_to_cell(r.max.y)}};
}

// Where a block being resized lands: the live rectangle snapped to cells,
// its height settled on the ladder 60 + 45k px with the edge opposite the
// dragged corner holding.
inline geom::Rect snapped_block_resize(const geom::Rect& live, ResizeMode corner) {
  geom::Rect s = snap_to_cells(live);
  const float height = geom::grid::rung_height(geom::grid::nearest_rung(s.max.y - s.min.y));
  if (corner == ResizeMode::LeftTop || corner == ResizeMode::RightTop)
    s.min.y = s.max.y - height;
  else
    s.max.y = s.min.y + height;
  return s;
}

// The anchor of a title by its side: above the top edge, across the middle
// or below the bottom edge, centred.
constexpr paint::Anchor title_anchor(doc::LabelSide side) {
  switch (side) {
    case doc::LabelSide::Top: return paint::BOTTOM_CENTER;
    case doc::LabelSide::Center: return paint::CENTER;
    case doc::LabelSide::Bottom: return paint::TOP_CENTER;
  }
  return paint::BOTTOM_CENTER;
}

// A title centred over the rectangle (font 0), its offset clamped so that it
// stays within the width, above the top edge, across the middle or below
// the bottom edge by its side; a long one cut as shown_title says. Also
// used for area titles.
template <class R>
void draw_block_title(const geom::Rect& r, const LabelView& label, const DrawContext<R>& ctx) {
  if (label.hidden) return;
  const paint::FontSpec& font = ctx.font(paint::FONT_TITLE);
  const ShownTitle shown = shown_title(label.name);
  // An offset of zero lies within any clamp range: no need to measure.
  float offset = label.offset;
  if (offset != 0.0f) {
    const geom::Vec2 size = ctx.renderer.text_size(shown.text(), font);
    const float free = std::fmax(0.0f, (r.max.x - r.min.x) - size.x);
    offset = clamp_keep_nan(offset, -free / 2.0f, free / 2.0f);
  }
  const float x = (r.min.x + r.max.x) / 2.0f + offset;
  ctx.renderer.text_wrapped(title_anchor(label.side), shown.text(), font, ctx.color(look::TITLE),
                            {x, label_anchor_y(r, label.side)}, paint::WorldPx::UNBOUNDED);
}

// The anchor of a type label (or its placeholder) by its side: from the
// left edge, above, across the middle or below.
constexpr paint::Anchor type_anchor(doc::LabelSide side) {
  switch (side) {
    case doc::LabelSide::Top: return paint::BOTTOM_LEFT;
    case doc::LabelSide::Center: return paint::LEFT_MIDDLE;
    case doc::LabelSide::Bottom: return paint::TOP_LEFT;
  }
  return paint::BOTTOM_LEFT;
}

// A type label (font 1) from the rectangle's left edge, its offset clamped
// so that it ends within the width.
template <class R>
void draw_block_type(const geom::Rect& r, const LabelView& label, const DrawContext<R>& ctx) {
  if (label.hidden || label.name.empty()) return;
  const paint::FontSpec& font = ctx.font(paint::FONT_TYPE);
  const std::string_view shown = capped(label.name);
  float offset = label.offset;
  if (offset != 0.0f) {
    const geom::Vec2 size = ctx.renderer.text_size(shown, font);
    const float free = std::fmax(0.0f, (r.max.x - r.min.x) - size.x);
    offset = clamp_keep_nan(offset, 0.0f, free);
  }
  const float x = r.min.x + offset;
  ctx.renderer.text_wrapped(type_anchor(label.side), shown, font, ctx.color(look::TYPE_LABEL),
                            {x, label_anchor_y(r, label.side)}, paint::WorldPx::UNBOUNDED);
}

// The outline in the role of bits 16..23, the inner outline when bit 8 is
// set, then the title.
template <class R>
void draw_block_frame(const geom::Rect& r, const LabelView& title, std::uint32_t flags,
                      const DrawContext<R>& ctx) {
  const paint::ColorRole role{static_cast<std::uint8_t>((flags >> 16) & 0xFF)};
  const paint::Stroke stroke = ctx.stroke(1.0f, role);
  ctx.renderer.stroke_rect(r, stroke);
  if (flags & INNER_OUTLINE_FLAG) ctx.renderer.stroke_rect(shrink(r, INNER_OUTLINE_INSET), stroke);
  draw_block_title(r, title, ctx);
}

// "20 × 16": the size in whole cells, in the upper-left pin gutter.
template <class R>
void draw_size_readout(const geom::Rect& s, const DrawContext<R>& ctx) {
  const doc::GridRect g = doc::grid_rect_of(s);
  ctx.renderer.text(paint::LEFT_MIDDLE, fmt::format("{} \u00d7 {}", g.size.w, g.size.h),
                    ctx.font(paint::FONT_TAG), ctx.color(paint::role::SIZE_READOUT),
                    {s.min.x + 7.5f, s.min.y + 15.0f});
}

// A horizontal guide across the middle of the rectangle, shown while a
// label is dragged.
template <class R>
void draw_middle_guide(const geom::Rect& r, const DrawContext<R>& ctx) {
  const float mid = (r.min.y + r.max.y) / 2.0f;
  const geom::Pos2 points[] = {{r.min.x, mid}, {r.max.x, mid}};
  ctx.renderer.path(points, ctx.stroke(look::GUIDE_WIDTH, look::GUIDE));
}

}  // namespace quernel::editor::render
