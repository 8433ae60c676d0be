// The drawing's resize by a corner: its frames and its release land the
// shape on the one rectangle the shape's Resized state draws.

#include <optional>

#include "editor/edit/resize.h"
#include "editor/gesture/edit_names.h"
#include "editor/shape/mode.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::widget {

std::optional<geom::Rect> Drawing::resized_rect(const CornerDrag& drag) const {
  const std::optional<shape::ShapeRef> found = shape(drag.shape);
  if (!found) return std::nullopt;
  return found->resized_rect(shape::ShapeMode::Resized{drag.offset, drag.corner});
}

void Drawing::resize_shape(const CornerDrag& drag) {
  const std::optional<geom::Rect> box = resized_rect(drag);
  if (!box) return;
  author(gesture::edit_name::RESIZE_SHAPE, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::resize(view, edit::ResizeTarget::of(drag.shape), *box, builder);
  });
}

void Drawing::suppose_corner_drag(const CornerDrag& drag) {
  const std::optional<geom::Rect> box = resized_rect(drag);
  if (!box) return;
  const Supposed resizes[] = {{drag.shape, *box}};
  suppose_resize(resizes);
}

}  // namespace quernel::editor::widget
