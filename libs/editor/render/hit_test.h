#pragma once
// The boxes of pin names and types, as hit testing asks for them: placed
// for a text of a given size (measured, or a bound for the spatial index).

#include <cstdint>
#include <string_view>

#include "editor/render/draw_context.h"
#include "editor/render/pin_place.h"
#include "editor/render/text.h"
#include "geom/grid.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float PIN_LABEL_INSET = 7.5f;

// The line a pin's name or type is hit in: its first line, or the
// placeholder where that is empty.
inline std::string_view first_line_or(std::string_view text, std::string_view placeholder) {
  const std::string_view line = first_line(text);
  return line.empty() ? placeholder : line;
}

// The box of a label of that size placed at (x, y) as it lies on its
// point (starting there, centred on it or ending there); vertically
// centred.
constexpr geom::Rect label_rect_sized(LabelAlign align, geom::Vec2 size, float x, float y) {
  const float top = y - size.y / 2.0f;
  const float bottom = y + size.y / 2.0f;
  switch (align) {
    case LabelAlign::Left: return {{x, top}, {x + size.x, bottom}};
    case LabelAlign::Center: return {{x - size.x / 2.0f, top}, {x + size.x / 2.0f, bottom}};
    case LabelAlign::Right: return {{x - size.x, top}, {x, bottom}};
  }
  return {{x - size.x, top}, {x, bottom}};
}

// The box of a block pin's label of that size at the row: reading inwards
// from 7.5 px inside the pin's edge, vertically centred.
constexpr geom::Rect pin_label_box_sized(const geom::Rect& block, bool east, float row, geom::Vec2 size) {
  if (east) return label_rect_sized(LabelAlign::Right, size, block.max.x - PIN_LABEL_INSET, row);
  return label_rect_sized(LabelAlign::Left, size, block.min.x + PIN_LABEL_INSET, row);
}

// The box of a block pin's name as the pin draws it, at its stored slot.
template <class R>
geom::Rect estimate_bbox_for_pin_name(const geom::Rect& block, bool east, std::uint32_t slot,
                                      std::string_view name, const DrawContext<R>& ctx) {
  return pin_label_box_sized(block, east, geom::grid::pin_row(block.min.y, slot),
                             ctx.renderer.text_size(first_line_or(name, ADD_NAME), ctx.font(paint::FONT_PIN_NAME)));
}

// The box of a block pin's type line, 15 px below its name.
template <class R>
geom::Rect estimate_bbox_for_pin_type(const geom::Rect& block, bool east, std::uint32_t slot,
                                      std::string_view type, const DrawContext<R>& ctx) {
  return pin_label_box_sized(block, east, geom::grid::pin_row(block.min.y, slot) + TYPE_LINE_DROP,
                             ctx.renderer.text_size(first_line_or(type, ADD_TYPE), ctx.font(paint::FONT_PIN_TYPE)));
}

}  // namespace quernel::editor::render
