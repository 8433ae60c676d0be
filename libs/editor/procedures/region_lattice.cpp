// "region-lattice": on the 50 x 50 grid, how long the whole scope's router
// takes to build, how long raising one block takes, and how long a router
// limited to a region of about 3 x 3 blocks takes.

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "editor/path.h"
#include "editor/procedures/catalog.h"
#include "editor/procedures/duration_text.h"
#include "editor/procedures/sessions.h"
#include "editor/procedures/stopwatch.h"
#include "editor/widget/drawing.h"
#include "editor/widget/foreground.h"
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
  start = Clock::now();
  const widget::Foreground foreground = widget::Foreground::derive(std::move(raised), {}, view);
  const auto raise_took = since(start);

  print(fmt::format("==== whole sheet: {}, {} nodes\n", duration_text(whole_took), whole.fingerprint().points.size()));
  print(fmt::format("==== raising one block: {}, {} of {} wires raised\n", duration_text(raise_took),
                    foreground.routes.size(), view.scope_route_ids().size()));
  print(fmt::format("==== 3\u00d73 region:  {}, {} nodes\n", duration_text(region_took),
                    within.fingerprint().points.size()));
  return {};
}

}  // namespace quernel::editor::procedures
