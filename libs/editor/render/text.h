#pragma once
// Pin and port label text: the first line of a name, and the name and type
// lines with their placeholders.

#include <string_view>

#include "editor/render/draw_context.h"
#include "editor/render/roles.h"
#include "paint/anchor.h"

namespace quernel::editor::render {

inline constexpr std::string_view ADD_NAME = "Add name";
inline constexpr std::string_view ADD_TYPE = "Add type";
inline constexpr float TYPE_LINE_DROP = 15.0f;

// The text before the first line feed, or all of it.
constexpr std::string_view first_line(std::string_view text) {
  return text.substr(0, text.find('\n'));
}

// 0 left-middle, 1 centre, 2 right-middle.
constexpr paint::Anchor label_anchor(int choice) {
  return paint::Anchor{static_cast<std::uint16_t>(256 + choice)};
}

// The first lines of the name (font 2) and the type (font 3, 15 px lower).
template <class R>
void draw_pin_labels(int choice, std::string_view name, std::string_view type,
                     const DrawContext<R>& ctx, float x, float y) {
  const paint::Anchor anchor = label_anchor(choice);
  if (const auto line = first_line(name); !line.empty())
    ctx.renderer.text_wrapped(anchor, line, ctx.font(paint::FONT_PIN_NAME), ctx.color(look::PIN_NAME), {x, y},
                              paint::WorldPx::UNBOUNDED);
  if (const auto line = first_line(type); !line.empty())
    ctx.renderer.text_wrapped(anchor, line, ctx.font(paint::FONT_PIN_TYPE), ctx.color(look::PIN_TYPE),
                              {x, y + TYPE_LINE_DROP}, paint::WorldPx::UNBOUNDED);
}

// "Add name" and "Add type" where the name or the type has no first line.
template <class R>
void draw_label_placeholders(int choice, std::string_view name, std::string_view type,
                             const DrawContext<R>& ctx, float x, float y) {
  const paint::Anchor anchor = label_anchor(choice);
  if (first_line(name).empty())
    ctx.renderer.text_wrapped(anchor, ADD_NAME, ctx.font(paint::FONT_PIN_NAME), ctx.color(look::PLACEHOLDER),
                              {x, y}, paint::WorldPx::UNBOUNDED);
  if (first_line(type).empty())
    ctx.renderer.text_wrapped(anchor, ADD_TYPE, ctx.font(paint::FONT_PIN_TYPE), ctx.color(look::PLACEHOLDER),
                              {x, y + TYPE_LINE_DROP}, paint::WorldPx::UNBOUNDED);
}

}  // namespace quernel::editor::render
