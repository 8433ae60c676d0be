#pragma once
// The four corner handles of a selected or resized shape.

#include <array>
#include <optional>

#include "editor/render/draw_context.h"
#include "editor/render/resize_mode.h"
#include "editor/render/roles.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float HANDLE_RADIUS = 6.75f;

// Every handle but the active one in role 43, then the active one over them
// in role 45. No outline: the shape's own shows the extent.
template <class R>
void draw_selection_frame(const geom::Rect& r, std::optional<ResizeMode> active,
                          const DrawContext<R>& ctx) {
  const std::array<std::pair<geom::Pos2, ResizeMode>, 4> handles{{
      {{r.min.x, r.min.y}, ResizeMode::LeftTop},
      {{r.max.x, r.min.y}, ResizeMode::RightTop},
      {{r.min.x, r.max.y}, ResizeMode::LeftBottom},
      {{r.max.x, r.max.y}, ResizeMode::RightBottom},
  }};
  const paint::Color fill = ctx.color(look::HANDLE_FILL);
  for (const auto& [pos, corner] : handles) {
    if (active == corner) continue;
    ctx.renderer.disc(pos, ctx.stroke(0.5f, paint::role::SELECTION_HANDLE), HANDLE_RADIUS, fill);
  }
  for (const auto& [pos, corner] : handles) {
    if (active == corner) ctx.renderer.disc(pos, ctx.stroke(1.0f, paint::role::ACTIVE_HANDLE), HANDLE_RADIUS, fill);
  }
}

}  // namespace quernel::editor::render
