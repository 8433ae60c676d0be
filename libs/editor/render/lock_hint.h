#pragma once
// The padlock drawn at the top-right corner of a selected, locked block.

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/render/draw_context.h"
#include "geom/rect.h"
#include "paint/picture.h"

namespace quernel::editor::render {

// The padlock picture, white-stroked on a 24 x 24 view box.
extern const std::string_view PADLOCK_SVG;

inline constexpr float LOCK_HINT_MIN = 21.75f;

// `stroke="#rrggbb" stroke-opacity="a.aaa"` for a premultiplied RGBA value
// (red in the low byte).
std::string padlock_stroke(std::uint32_t rgba);

// The padlock with its white stroke replaced by that colour, as a new
// shared SVG payload.
paint::Picture padlock_picture(std::uint32_t rgba);

// The padlock 9.75 px in from the top-right corner, 12 x 12 px, in the
// colour of role 7; nothing on a block too small to hold it.
template <class R>
void draw_lock_hint(const geom::Rect& r, const DrawContext<R>& ctx) {
  if (r.max.x - r.min.x < LOCK_HINT_MIN || r.max.y - r.min.y < LOCK_HINT_MIN) return;
  const paint::Picture picture = padlock_picture(ctx.theme.resolve(paint::role::LOCK_HINT));
  ctx.renderer.image(picture, geom::Rect{{r.max.x - 21.75f, r.min.y + 9.75f}, {r.max.x - 9.75f, r.min.y + 21.75f}});
}

}  // namespace quernel::editor::render
