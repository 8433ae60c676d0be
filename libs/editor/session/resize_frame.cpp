/*
 * Gives the offset a block's icon moves by when a corner drag resizes the block: the icon's new
 * top-left corner minus its old one.
 */
#include "editor/session/resize_frame.h"

#include "editor/shape/from_document.h"
#include "editor/shape/resize.h"

namespace quernel::editor::session {

std::optional<geom::Vec2> icon_ride_in_resize(const widget::Drawing& drawing, const widget::CornerDrag& drag) {
  // Non-rect shapes, blocks not found in the drawing and blocks without an icon give no value.
  if (drag.shape.kind() != shape::ShapeKind::Rect) return std::nullopt;
  const std::optional<shape::ShapeRef> block = drawing.shape(drag.shape);
  if (!block) return std::nullopt;
  const std::optional<shape::Artwork> icon = shape::icon_artwork(drawing.read(), *drag.shape.block());
  if (!icon) return std::nullopt;
  const geom::Rect lands = block->resized_rect(shape::ShapeMode::Resized{drag.offset, drag.corner});
  return shape::icon_rect_after_resize(icon->rect, block->gui_rect(), lands).min - icon->rect.min;
}

}  // namespace quernel::editor::session
