// "route-tool": the mean time of building the route tool's scratch router
// on the 25 x 25 grid, the frame count read from BENCH_FRAMES.

#include <vector>

#include <fmt/format.h>

#include "editor/procedures/bench_frames.h"
#include "editor/procedures/catalog.h"
#include "editor/procedures/duration_text.h"
#include "editor/procedures/sessions.h"
#include "editor/procedures/stopwatch.h"
#include "editor/widget/drawing.h"
#include "router/point.h"

namespace quernel::editor::procedures {
namespace {

constexpr int WARM_UP_FRAMES = 2;

}  // namespace

std::string route_tool_line(std::chrono::nanoseconds elapsed, std::uint32_t frames) {
  // With no frame timed there is no mean to give.
  if (frames == 0) return "N=25 RouteTool preview frame (scratch_closed_router): n/a (0 frames)\n";
  return fmt::format("N=25 RouteTool preview frame (scratch_closed_router): {} ({} frames)\n",
                     duration_text(elapsed / frames), frames);
}

Outcome route_tool(const Print& print) { return route_tool_frames(bench_frames_from_environment(), print); }

Outcome route_tool_frames(std::uint32_t frames, const Print& print) {
  auto scene = grid_session(25);
  if (!scene) return std::unexpected(std::move(scene.error()));
  const widget::Drawing view = scene->drawing();

  const std::vector<router::Point> points = {router::point(4, 4), router::point(360, 360)};
  const auto frame = [&] { static_cast<void>(view.scratch_closed_router(points)); };
  for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
  const auto start = Clock::now();
  for (std::uint32_t i = 0; i < frames; ++i) frame();
  print(route_tool_line(since(start), frames));
  return {};
}

}  // namespace quernel::editor::procedures
