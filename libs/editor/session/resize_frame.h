#pragma once
// One frame of a resize by a corner, drawn. The scope's passes as a drag
// frame draws them, with the resized shape (a block's pins too) in the
// Resized state: the live outline where the pointer has the corner and the
// shape where it lands, in place of the shape at rest. A resized block's
// icon is drawn where the resize carries it. The wires come from the
// presentation, where the frame's preview (Drawing::suppose_corner_drag)
// left the ones it laid again.

#include <optional>

#include "editor/render/draw_context.h"
#include "editor/session/drag_frame.h"
#include "editor/shape/mode.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "geom/pos2.h"
#include "geom/rect.h"
#include "paint/extent.h"

namespace quernel::editor::session {

// How far a resized block's icon moves as the resize carries it inside the
// block; none when the shape is not a block of the scope with an icon.
std::optional<geom::Vec2> icon_ride_in_resize(const widget::Drawing& drawing, const widget::CornerDrag& drag);

// The scope with the dragged shape resized: the same drag as the frame's
// suppose_corner_drag.
template <class R>
void draw_resize_frame(const widget::Drawing& drawing, const widget::CornerDrag& drag,
                       const render::DrawContext<R>& ctx) {
  const std::optional<geom::Vec2> icon_ride = icon_ride_in_resize(drawing, drag);
  const auto mode_of = [&](shape::ShapeId id) -> shape::ShapeMode {
    if (id == drag.shape) return shape::ShapeMode::Resized{drag.offset, drag.corner};
    if (icon_ride && id == shape::ShapeId::icon(*drag.shape.block())) return shape::ShapeMode::Moved{*icon_ride};
    return {};
  };
  // The resized shape, and its block's icon.
  draw_frame_in_modes(drawing, mode_of, 2, ctx);
}

// The smallest world rectangle holding what the resize frame draws; none
// when it draws nothing. What a host fits its view to during a resize.
template <class R>
std::optional<geom::Rect> resize_frame_bounds(const widget::Drawing& drawing, const widget::CornerDrag& drag,
                                              const render::DrawContext<R>& ctx) {
  paint::Extent<R> extent(ctx.renderer);
  draw_resize_frame(drawing, drag, render::DrawContext<paint::Extent<R>>{ctx.theme, extent, 1.0f});
  return extent.bounds().rect();
}

}  // namespace quernel::editor::session
