#pragma once
// The measured boxes of pin names and types, as hit testing asks for them.

#include <cstdint>
#include <string_view>

#include "editor/render/draw_context.h"
#include "editor/render/pin_place.h"
#include "editor/render/text.h"
#include "geom/grid.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float PIN_LABEL_INSET = 7.5f;

// The box of a pin name (or "Add name") in font 2 placed at (x, y) as the
// label lies on its point; vertically centred.
template <class R>
geom::Rect pin_name_rect_at(LabelAlign align, std::string_view name, const DrawContext<R>& ctx, float x,
                            float y) {
  std::string_view text = first_line(name);
  if (text.empty()) text = ADD_NAME;
  const geom::Vec2 size = ctx.renderer.text_size(text, ctx.font(paint::FONT_PIN_NAME));
  const float x0 = align == LabelAlign::Left ? x : align == LabelAlign::Center ? x - size.x / 2.0f : x - size.x;
  const float y0 = y - size.y / 2.0f;
  return {{x0, y0}, {x0 + size.x, y0 + size.y}};
}

namespace detail {

template <class R>
geom::Rect pin_label_box(const geom::Rect& block, bool east, float row, std::string_view text,
                         std::size_t font, const DrawContext<R>& ctx) {
  const geom::Vec2 size = ctx.renderer.text_size(text, ctx.font(font));
  const float top = row - size.y / 2.0f;
  const float bottom = row + size.y / 2.0f;
  if (east) return {{block.max.x - PIN_LABEL_INSET - size.x, top}, {block.max.x - PIN_LABEL_INSET, bottom}};
  return {{block.min.x + PIN_LABEL_INSET, top}, {block.min.x + PIN_LABEL_INSET + size.x, bottom}};
}

}  // namespace detail

// The box of a block pin's name as the pin draws it, at its stored slot.
template <class R>
geom::Rect estimate_bbox_for_pin_name(const geom::Rect& block, bool east, std::uint32_t slot,
                                      std::string_view name, const DrawContext<R>& ctx) {
  std::string_view text = first_line(name);
  if (text.empty()) text = ADD_NAME;
  return detail::pin_label_box(block, east, geom::grid::pin_row(block.min.y, slot), text, paint::FONT_PIN_NAME, ctx);
}

// The box of a block pin's type line, 15 px below its name.
template <class R>
geom::Rect estimate_bbox_for_pin_type(const geom::Rect& block, bool east, std::uint32_t slot,
                                      std::string_view type, const DrawContext<R>& ctx) {
  std::string_view text = first_line(type);
  if (text.empty()) text = ADD_TYPE;
  return detail::pin_label_box(block, east, geom::grid::pin_row(block.min.y, slot) + TYPE_LINE_DROP, text,
                               paint::FONT_PIN_TYPE, ctx);
}

}  // namespace quernel::editor::render
