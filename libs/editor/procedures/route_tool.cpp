// "route-tool": the mean time of building the route tool's scratch router
// on the 25 x 25 grid, the frame count read from BENCH_FRAMES, after
// untimed frames; the first of those is timed on its own.

#include <vector>

#include <fmt/format.h>

#include "editor/procedures/bench_frames.h"
#include "editor/procedures/catalog.h"
#include "editor/procedures/duration_text.h"
#include "editor/procedures/figure_lines.h"
#include "editor/procedures/sessions.h"
#include "editor/procedures/stopwatch.h"
#include "editor/widget/drawing.h"
#include "router/point.h"

namespace quernel::editor::procedures {
std::string route_tool_line(std::chrono::nanoseconds elapsed, std::uint32_t frames) {
  // With no frame timed there is no mean to give.
  if (frames == 0) return fmt::format("{}n/a (0 frames)\n", ROUTE_TOOL_FRAME_LINE);
  return fmt::format("{}{} ({} frames)\n", ROUTE_TOOL_FRAME_LINE, duration_text(elapsed / frames), frames);
}

Outcome route_tool(const Print& print) { return route_tool_frames(bench_frames_from_environment(), print); }

Outcome route_tool_frames(std::uint32_t frames, const Print& print) {
  auto scene = grid_session(25);
  if (!scene) return std::unexpected(std::move(scene.error()));
  const widget::Drawing view = scene->drawing();

  const std::vector<router::Point> points = {router::point(4, 4), router::point(360, 360)};
  const auto frame = [&] { static_cast<void>(view.scratch_closed_router(points)); };
  auto start = Clock::now();
  frame();
  const auto first = since(start);
  for (int i = 1; i < ROUTE_TOOL_WARM_UP_FRAMES; ++i) frame();
  start = Clock::now();
  for (std::uint32_t i = 0; i < frames; ++i) frame();
  print(route_tool_line(since(start), frames));
  print(timed_line(ROUTE_TOOL_FIRST_FRAME_LINE, first));
  return {};
}

}  // namespace quernel::editor::procedures
