#pragma once
// A boundary port: a rounded pentagon pointing into the scope, with its
// stub at the tip, its name and type centred in it and its tag by the tip.

#include <array>
#include <string_view>

#include "doc/pin.h"
#include "doc/values.h"
#include "editor/render/draw_context.h"
#include "editor/render/hit_test.h"
#include "editor/render/pin.h"
#include "editor/render/roles.h"
#include "editor/render/shown_line.h"
#include "editor/render/text.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float PORT_HALF_HEIGHT = 16.5f;
inline constexpr float PORT_LABEL_SHIFT = 7.5f;

// A port points right when its pin's side index equals its flip flag.
constexpr bool port_points_right(const doc::Pin& pin) {
  return (pin.slot.side == doc::PinSide::East) == pin.flip_lr;
}

// The accent role of a port body: Accent0 gives role 1, the others 9..16.
constexpr paint::ColorRole port_accent_role(doc::Role role) {
  if (role == doc::Role::Accent0) return paint::role::PORT_ACCENT0;
  return look::accent_role(role);
}

// The 25 points of the closed outline: five corners, each rounded by a
// quadratic curve of radius up to 3 px (its start and four curve points).
std::array<geom::Pos2, 25> port_outline_points(const geom::Rect& body, bool points_right);

template <class R>
void draw_port_outline(const geom::Rect& body, bool points_right, paint::ColorRole fill, paint::ColorRole stroke,
                       const DrawContext<R>& ctx) {
  const auto points = port_outline_points(body, points_right);
  ctx.renderer.polygon(points, ctx.color(fill), ctx.stroke(look::PORT_OUTLINE_WIDTH, stroke));
}

// The centre of the port's labels: 7.5 px back from the body's centre, away
// from the tip, and 7.5 px up.
constexpr geom::Pos2 port_label_pos(const geom::Rect& body, bool points_right) {
  const float cx = (body.min.x + body.max.x) / 2.0f;
  const float cy = (body.min.y + body.max.y) / 2.0f;
  return {points_right ? cx - PORT_LABEL_SHIFT : cx + PORT_LABEL_SHIFT, cy - PORT_LABEL_SHIFT};
}

// The boxes of a port's name and type line of those sizes: centred on the
// port's label point, the type one line lower.
constexpr geom::Rect port_name_rect_sized(const geom::Rect& body, bool points_right, geom::Vec2 size) {
  const geom::Pos2 at = port_label_pos(body, points_right);
  return label_rect_sized(LabelAlign::Center, size, at.x, at.y);
}
constexpr geom::Rect port_type_rect_sized(const geom::Rect& body, bool points_right, geom::Vec2 size) {
  const geom::Pos2 at = port_label_pos(body, points_right);
  return label_rect_sized(LabelAlign::Center, size, at.x, at.y + TYPE_LINE_DROP);
}

// A port's tag, or its "+tag" placeholder, beside the tip.
template <class R>
void draw_port_tag(const geom::Rect& body, bool points_right, std::string_view text, paint::ColorRole role,
                   const DrawContext<R>& ctx) {
  const float cy = (body.min.y + body.max.y) / 2.0f;
  const geom::Pos2 at = points_right ? geom::Pos2{body.max.x + TAG_GAP, cy - TAG_LIFT}
                                     : geom::Pos2{body.min.x - TAG_GAP, cy - TAG_LIFT};
  ctx.renderer.text_wrapped(points_right ? paint::LEFT_MIDDLE : paint::RIGHT_MIDDLE, text,
                            ctx.font(paint::FONT_TAG), ctx.color(role), at, paint::WorldPx::UNBOUNDED);
}

// The whole port: outline, stub (the arrow mirrored: from inside, an input
// leaves the port), labels and tag.
template <class R>
void draw_port(const geom::Rect& body, bool points_right, std::string_view name, std::string_view type,
               std::string_view tag, bool tag_hidden, doc::PinDir dir, paint::ColorRole accent,
               const DrawContext<R>& ctx) {
  draw_port_outline(body, points_right, look::PORT_FILL, accent, ctx);
  const float cy = (body.min.y + body.max.y) / 2.0f;
  const auto mirrored = static_cast<doc::PinDir>(2 - static_cast<int>(dir));
  if (points_right)
    draw_pin_stub(mirrored, accent, ctx, {body.max.x, cy}, {body.max.x + STUB_LENGTH, cy});
  else
    draw_pin_stub(mirrored, accent, ctx, {body.min.x, cy}, {body.min.x - STUB_LENGTH, cy});
  const geom::Pos2 label = port_label_pos(body, points_right);
  draw_pin_labels(LabelAlign::Center, name, type, ctx, label.x, label.y);
  if (!tag_hidden && !tag.empty()) draw_port_tag(body, points_right, capped(tag), paint::role::PIN_TAG, ctx);
}

}  // namespace quernel::editor::render
