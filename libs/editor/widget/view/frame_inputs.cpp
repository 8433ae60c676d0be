// The route tool's frame through inputs kept between frames.

#include "editor/widget/view/frame_inputs.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "editor/presentation/presentation.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/wire_weigher.h"
#include "router/cost.h"

namespace quernel::editor::widget {
namespace {

using presentation::FrameInputs;
using Tool = presentation::FrameInputs::Tool;
using presentation::RouteGeometry;

// Whether the drawn wires are still those that weighed on the kept router.
bool same_wires(const Tool& inputs, const Tool::Weighted& weighted,
                const presentation::Presentation& presentation) {
  // Indexes `weighted.edges`, which weigh_wires fills with every route's edges back to back, in
  // route order.
  std::size_t at = 0;
  for (std::size_t i = 0; i < inputs.routes.size(); ++i) {
    const RouteGeometry* g = presentation.route(inputs.routes[i]);
    const std::uint32_t count = weighted.counts[i];
    // A route with no geometry matches only if it had none when weighed.
    if (g == nullptr || count == FrameInputs::NO_GEOMETRY) {
      if ((g == nullptr) != (count == FrameInputs::NO_GEOMETRY)) return false;
      continue;
    }
    // Comparing counts first keeps `at` within the noted edges and in step with each route's
    // slice.
    if (g->edges.size() != count) return false;
    for (const auto& [id, edge] : g->edges)
      if (!(edge == weighted.edges[at++])) return false;
  }
  return true;
}

// The wire cost along every drawn edge of the scope's wires; the edges are
// noted as they weigh.
void weigh_wires(const Tool& inputs, const presentation::Presentation& presentation, Tool::Weighted& weighted) {
  // One count per route, in the order of `inputs.routes`, so same_wires can match them by index.
  Weigher weigher;
  weighted.counts.reserve(inputs.routes.size());
  for (const doc::RouteId id : inputs.routes) {
    const RouteGeometry* g = presentation.route(id);
    if (g == nullptr) {
      weighted.counts.push_back(FrameInputs::NO_GEOMETRY);
      continue;
    }
    weighted.counts.push_back(static_cast<std::uint32_t>(g->edges.size()));
    for (const auto& [edge_id, e] : g->edges) weighted.edges.push_back(e);
    // `weighted.router` must already be set; cached_scratch_closed_router sets it before calling.
    weigher.weigh(*g, *weighted.router);
  }
}

FrameInputs& kept_inputs(const ScopeView& drawing) {
  std::shared_ptr<FrameInputs>& kept = drawing.presentation.routes.frame_inputs;
  // Made empty on first use and reused by later calls over the same presentation.
  if (!kept) kept = std::make_shared<FrameInputs>();
  return *kept;
}

// The kept router when no frame holds it any more, to rebuild in place.
std::shared_ptr<router::ClosedRouter> spare_router(FrameInputs& kept) {
  // A use count of one means only these inputs hold the router; a ScratchRouter still holding it
  // keeps it from being rebuilt in place.
  if (kept.tool && kept.tool->weighted && kept.tool->weighted->router.use_count() == 1)
    kept.spare = std::move(kept.tool->weighted->router);
  // The weights are dropped either way, since the router they describe is either moved to spare or
  // still in use elsewhere.
  if (kept.tool) kept.tool->weighted.reset();
  // Moving out leaves `spare` empty; the result is null when no router could be reused.
  return std::move(kept.spare);
}

// The route tool's inputs for the drawing's document and scope, made anew
// when they were kept for another.
Tool& tool_inputs(const ScopeView& drawing, FrameInputs& kept) {
  const doc::DocStamp stamp = drawing.read().doc.stamp();
  const doc::BlockId scope = drawing.scope_key();
  // Route ids and lattice points are kept only for one document stamp and scope key.
  if (kept.tool && kept.tool->stamp == stamp && kept.tool->scope == scope) return *kept.tool;
  // The old tool's router is salvaged into `spare` before the tool is replaced, so the new tool
  // can rebuild it.
  kept.spare = spare_router(kept);
  return kept.tool.emplace(Tool{stamp, scope, drawing.scope_route_ids(), drawing.wire_lattice_points(), {}});
}

}  // namespace

ScratchRouter cached_scratch_closed_router(const ScopeView& drawing, std::span<const router::Point> points,
                                           std::span<const router::ChannelSeed> seeds) {
  FrameInputs& kept = kept_inputs(drawing);
  Tool& inputs = tool_inputs(drawing, kept);
  // Reuse needs the same extra points, the same seeds and the same drawn edges as when the router
  // was weighed.
  if (inputs.weighted && std::ranges::equal(inputs.weighted->points, points) &&
      std::ranges::equal(inputs.weighted->seeds, seeds) && same_wires(inputs, *inputs.weighted, drawing.presentation))
    return ScratchRouter(inputs.weighted->router);
  std::shared_ptr<router::ClosedRouter> router = spare_router(kept);
  std::vector<router::Point> lattice;
  // The scope's lattice first, then the call's points, in the same order
  // plain_scratch_closed_router uses.
  lattice.reserve(inputs.lattice.size() + points.size());
  lattice.insert(lattice.end(), inputs.lattice.begin(), inputs.lattice.end());
  lattice.insert(lattice.end(), points.begin(), points.end());
  router::RouterNGBuilder builder = drawing.router_builder_within(std::nullopt, {}, lattice);
  builder.seeds.insert(builder.seeds.end(), seeds.begin(), seeds.end());
  if (router) {
    std::move(builder).rebuild_closed(*router);
  } else {
    router = std::make_shared<router::ClosedRouter>(std::move(builder).build_closed());
  }
  // Points and seeds are kept for the next call's comparison; weigh_wires fills the counts and
  // edges.
  Tool::Weighted& weighted = inputs.weighted.emplace(
      Tool::Weighted{{points.begin(), points.end()}, {seeds.begin(), seeds.end()}, {}, {}, std::move(router)});
  weigh_wires(inputs, drawing.presentation, weighted);
  return ScratchRouter(weighted.router);
}

router::ClosedRouter plain_scratch_closed_router(const ScopeView& drawing, std::span<const router::Point> points,
                                                 std::span<const router::ChannelSeed> seeds) {
  // Everything is made anew on each call: the lattice, a fresh router, and wire cost on each drawn
  // edge of the scope's routes.
  std::vector<router::Point> lattice = drawing.wire_lattice_points();
  lattice.insert(lattice.end(), points.begin(), points.end());

  router::RouterNGBuilder builder = drawing.router_builder_within(std::nullopt, {}, lattice);
  builder.seeds.insert(builder.seeds.end(), seeds.begin(), seeds.end());
  router::ClosedRouter router = std::move(builder).build_closed();
  for (const doc::RouteId id : drawing.scope_route_ids())
    if (const presentation::RouteGeometry* geometry = drawing.presentation.route(id))
      for (const auto& [edge_id, edge] : geometry->edges)
        router.add_wire_cost(edge.start.x, edge.start.y, edge.end.x, edge.end.y, router::WIRE_COST);
  return router;
}

}  // namespace quernel::editor::widget
