#pragma once
// Pin and port label text: the first line of a name, and the name and type
// lines with their placeholders.

#include <cstdint>
#include <string_view>

#include "editor/render/draw_context.h"
#include "editor/render/roles.h"
#include "editor/render/shown_line.h"
#include "paint/anchor.h"

namespace quernel::editor::render {

inline constexpr std::string_view ADD_NAME = "Add name";
inline constexpr std::string_view ADD_TYPE = "Add type";
inline constexpr float TYPE_LINE_DROP = 15.0f;

// The text before the first line feed, or all of it, as far as it is
// shown.
inline std::string_view first_line(std::string_view text) {
  const std::string_view shown = capped(text);
  return shown.substr(0, shown.find('\n'));
}

// How a pin's or port's labels lie on their point: starting there, centred
// on it, or ending there; vertically centred.
enum class LabelAlign : std::uint8_t { Left = 0, Center = 1, Right = 2 };

constexpr paint::Anchor label_anchor(LabelAlign align) {
  switch (align) {
    case LabelAlign::Left: return paint::LEFT_MIDDLE;
    case LabelAlign::Center: return paint::CENTER;
    case LabelAlign::Right: return paint::RIGHT_MIDDLE;
  }
  return paint::RIGHT_MIDDLE;
}

// The first lines of the name (font 2) and the type (font 3, 15 px lower).
template <class R>
void draw_pin_labels(LabelAlign align, std::string_view name, std::string_view type,
                     const DrawContext<R>& ctx, float x, float y) {
  const paint::Anchor anchor = label_anchor(align);
  if (const auto line = first_line(name); !line.empty())
    ctx.renderer.text_wrapped(anchor, line, ctx.font(paint::FONT_PIN_NAME), ctx.color(look::PIN_NAME), {x, y},
                              paint::WorldPx::UNBOUNDED);
  if (const auto line = first_line(type); !line.empty())
    ctx.renderer.text_wrapped(anchor, line, ctx.font(paint::FONT_PIN_TYPE), ctx.color(look::PIN_TYPE),
                              {x, y + TYPE_LINE_DROP}, paint::WorldPx::UNBOUNDED);
}

// "Add name" and "Add type" where the name or the type has no first line.
template <class R>
void draw_label_placeholders(LabelAlign align, std::string_view name, std::string_view type,
                             const DrawContext<R>& ctx, float x, float y) {
  const paint::Anchor anchor = label_anchor(align);
  if (first_line(name).empty())
    ctx.renderer.text_wrapped(anchor, ADD_NAME, ctx.font(paint::FONT_PIN_NAME), ctx.color(look::PLACEHOLDER),
                              {x, y}, paint::WorldPx::UNBOUNDED);
  if (first_line(type).empty())
    ctx.renderer.text_wrapped(anchor, ADD_TYPE, ctx.font(paint::FONT_PIN_TYPE), ctx.color(look::PLACEHOLDER),
                              {x, y + TYPE_LINE_DROP}, paint::WorldPx::UNBOUNDED);
}

}  // namespace quernel::editor::render
