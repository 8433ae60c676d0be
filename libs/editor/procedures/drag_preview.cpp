// "drag-preview": the mean time of one drag-preview frame of a child block
// of the 25 x 25 grid, dragged one cell down and right, after untimed
// ones; the first of those is timed on its own, the first-frame figure.

#include <fmt/format.h>

#include "editor/procedures/catalog.h"
#include "editor/procedures/figure_lines.h"
#include "editor/procedures/scene_queries.h"
#include "editor/procedures/sessions.h"
#include "editor/procedures/stopwatch.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::procedures {
Outcome drag_preview(const Print& print) {
  auto scene = grid_session(25);
  if (!scene) return std::unexpected(std::move(scene.error()));
  const auto block = a_child_block(*scene);
  if (!block) return std::unexpected(block.error());
  widget::Drawing view = scene->drawing();

  const widget::Move drag[] = {{shape::ShapeId::rect(*block), geom::Vec2{15.0f, 15.0f}}};
  auto start = Clock::now();
  (void)view.suppose_drag(drag);
  const auto first = since(start);
  for (int i = 1; i < DRAG_WARM_UP_FRAMES; ++i) (void)view.suppose_drag(drag);
  start = Clock::now();
  for (int i = 0; i < DRAG_TIMED_FRAMES; ++i) (void)view.suppose_drag(drag);
  const auto took = since(start);
  print(timed_line(DRAG_FRAME_LINE, took / DRAG_TIMED_FRAMES));
  print(timed_line(DRAG_FIRST_FRAME_LINE, first));
  return {};
}

}  // namespace quernel::editor::procedures
