// "drag-preview": the mean time of one drag-preview frame of a child block
// of the 25 x 25 grid, dragged one cell down and right.

#include <fmt/format.h>

#include "editor/procedures/catalog.h"
#include "editor/procedures/duration_text.h"
#include "editor/procedures/scene_queries.h"
#include "editor/procedures/sessions.h"
#include "editor/procedures/stopwatch.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::procedures {
namespace {

constexpr int WARM_UP_FRAMES = 2;
constexpr int TIMED_FRAMES = 5;

}  // namespace

Outcome drag_preview(const Print& print) {
  auto scene = grid_session(25);
  if (!scene) return std::unexpected(std::move(scene.error()));
  const auto block = a_child_block(*scene);
  if (!block) return std::unexpected(block.error());
  widget::Drawing view = scene->drawing();

  const widget::Move drag[] = {{shape::ShapeId::rect(*block), geom::Vec2{15.0f, 15.0f}}};
  for (int i = 0; i < WARM_UP_FRAMES; ++i) view.suppose_drag(drag);
  const auto start = Clock::now();
  for (int i = 0; i < TIMED_FRAMES; ++i) view.suppose_drag(drag);
  const auto took = since(start);
  print(fmt::format("N=25 drag-preview frame time: {}\n", duration_text(took / TIMED_FRAMES)));
  return {};
}

}  // namespace quernel::editor::procedures
