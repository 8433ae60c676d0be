#pragma once
// A block pin: its stub outside the edge with the arrowhead of its
// direction, its name and type inside the block and its tag outside.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "doc/pin.h"
#include "doc/values.h"
#include "editor/render/draw_context.h"
#include "editor/render/hit_test.h"
#include "editor/render/pin_place.h"
#include "editor/render/roles.h"
#include "editor/render/shown_line.h"
#include "editor/render/text.h"
#include "geom/grid.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float STUB_LENGTH = 15.0f;
inline constexpr float ARROW_LENGTH = 6.0f;
inline constexpr float ARROW_HALF_WIDTH = 3.3f;
inline constexpr float TAG_GAP = 3.75f;
inline constexpr float TAG_LIFT = 9.45f;
inline constexpr std::string_view ADD_TAG = "+tag";

// What a pin's tag reads where the hit tests look for it: the tag, or the
// placeholder for none.
inline std::string_view tag_text(std::string_view tag) { return tag.empty() ? ADD_TAG : capped(tag); }

namespace detail {
inline geom::Vec2 unit_or_same(geom::Vec2 v) {
  const float len = std::hypot(v.x, v.y);
  return len > 0.0f ? geom::Vec2{v.x / len, v.y / len} : v;
}
}  // namespace detail

// A filled arrowhead 6 px long and 3.3 px to each side, its tip at `tip`.
template <class R>
void draw_arrowhead(geom::Pos2 tip, geom::Vec2 direction, paint::ColorRole role, const DrawContext<R>& ctx) {
  const geom::Vec2 u = detail::unit_or_same(direction);
  const geom::Vec2 across{-u.y * ARROW_HALF_WIDTH, u.x * ARROW_HALF_WIDTH};
  const geom::Pos2 back = tip - u * ARROW_LENGTH;
  const geom::Pos2 points[] = {tip, back + across, back - across};
  ctx.renderer.polygon(points, ctx.color(role), ctx.stroke(0.5f, role));
}

// The stub line from a (at the block) to b, with an arrowhead pointing into
// the block for an input, away from it for an output, none for in-out.
template <class R>
void draw_pin_stub(doc::PinDir dir, paint::ColorRole role, const DrawContext<R>& ctx, geom::Pos2 a,
                   geom::Pos2 b) {
  const geom::Vec2 u = detail::unit_or_same(b - a);
  const geom::Pos2 points[] = {a, b};
  ctx.renderer.path(points, ctx.stroke(look::STUB_WIDTH, role));
  switch (dir) {
    case doc::PinDir::Input: draw_arrowhead(a, -u, role, ctx); break;
    case doc::PinDir::InOut: break;
    case doc::PinDir::Output: draw_arrowhead(a + u * ARROW_LENGTH, u, role, ctx); break;
  }
}

// One block pin at its row (moved by `shift`), coloured by its wires' accent.
template <class R>
void draw_pin(const geom::Rect& r, const doc::Pin& pin, float shift, SideOverride side,
              std::optional<std::uint8_t> accent, const DrawContext<R>& ctx) {
  const bool east = drawn_east(pin, side);
  const float row = geom::grid::pin_row(r.min.y, pin.slot.offset) + shift;
  const paint::ColorRole role = look::pin_role(accent);
  if (east)
    draw_pin_stub(pin.dir, role, ctx, {r.max.x + 0.5f, row}, {r.max.x + STUB_LENGTH, row});
  else
    draw_pin_stub(pin.dir, role, ctx, {r.min.x - 0.5f, row}, {r.min.x - STUB_LENGTH, row});
  draw_pin_labels(east ? LabelAlign::Right : LabelAlign::Left, pin.name, pin.type_name, ctx,
                  east ? r.max.x - PIN_LABEL_INSET : r.min.x + PIN_LABEL_INSET, row);
  if (!pin.tag_hidden && !pin.tag.empty()) {
    if (east)
      ctx.renderer.text(paint::LEFT_MIDDLE, std::string(capped(pin.tag)), ctx.font(paint::FONT_TAG), ctx.color(paint::role::PIN_TAG),
                        {r.max.x + TAG_GAP, row - TAG_LIFT});
    else
      ctx.renderer.text(paint::RIGHT_MIDDLE, std::string(capped(pin.tag)), ctx.font(paint::FONT_TAG), ctx.color(paint::role::PIN_TAG),
                        {r.min.x - TAG_GAP, row - TAG_LIFT});
  }
}

}  // namespace quernel::editor::render
