// "region-lattice": on the 50 x 50 grid, how long the whole scope's router
// takes to build, how long raising one block takes, and how long a router
// limited to a region of about 3 x 3 blocks takes: each first in the
// process (the Part's lines), then each warm, the mean of more calls.

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "editor/path.h"
#include "editor/procedures/catalog.h"
#include "editor/procedures/duration_text.h"
#include "editor/procedures/figure_lines.h"
#include "editor/procedures/sessions.h"
#include "editor/procedures/stopwatch.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/foreground.h"
#include "router/point.h"

namespace quernel::editor::procedures {

Outcome region_lattice(const Print& print) {
  auto scene = grid_session(50);
  if (!scene) return std::unexpected(std::move(scene.error()));
  const widget::Drawing view = scene->drawing();
  const std::vector<router::Point> points = view.wire_lattice_points();
  const widget::PositionOverrides none;

  auto start = Clock::now();
  const router::ClosedRouter whole = view.build_router_within(std::nullopt, none, points);
  const auto whole_took = since(start);

  const geom::Rect region{{-120.0f, -120.0f}, {720.0f, 720.0f}};
  start = Clock::now();
  const router::ClosedRouter within = view.build_router_within(region, none, points);
  const auto region_took = since(start);

  std::set<shape::ShapeId> raised;
  const doc::DocView read = view.read();
  if (const auto children = child_blocks(read.doc, read.index, view.scope()); !children.empty())
    raised.insert(shape::ShapeId::rect(children.front()));
  auto shapes = raised;
  start = Clock::now();
  const widget::Foreground foreground = widget::Foreground::derive(std::move(shapes), {}, view);
  const auto raise_took = since(start);

  print(fmt::format("{}{}, {} nodes\n", WHOLE_SHEET_LINE, duration_text(whole_took), whole.fingerprint().points.size()));
  print(fmt::format("{}{}, {} of {} wires raised\n", RAISE_LINE, duration_text(raise_took),
                    foreground.routes.size(), view.scope_route_ids().size()));
  print(fmt::format("{}{}, {} nodes\n", REGION_LINE, duration_text(region_took), within.fingerprint().points.size()));

  // The three again in the order of the first ones, each result dropped
  // outside the clock as theirs were: a call leaves the view's caches to
  // the next, so each warm call follows what its first one followed.
  std::chrono::nanoseconds whole_warm{0};
  std::chrono::nanoseconds raise_warm{0};
  std::chrono::nanoseconds region_warm{0};
  for (int i = 0; i < WARM_CALLS; ++i) {
    {
      start = Clock::now();
      const router::ClosedRouter again = view.build_router_within(std::nullopt, none, points);
      whole_warm += since(start);
    }
    {
      start = Clock::now();
      const router::ClosedRouter again = view.build_router_within(region, none, points);
      region_warm += since(start);
    }
    shapes = raised;
    start = Clock::now();
    const widget::Foreground again = widget::Foreground::derive(std::move(shapes), {}, view);
    raise_warm += since(start);
  }
  print(warm_line(WHOLE_SHEET_WARM_LINE, whole_warm, WARM_CALLS));
  print(warm_line(RAISE_WARM_LINE, raise_warm, WARM_CALLS));
  print(warm_line(REGION_WARM_LINE, region_warm, WARM_CALLS));
  return {};
}

}  // namespace quernel::editor::procedures
