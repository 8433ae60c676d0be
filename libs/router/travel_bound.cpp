#include "router/travel_bound.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

#include "router/channel.h"
#include "router/monotone_queue.h"

namespace quernel::router {

namespace {

constexpr std::int64_t TOP = std::numeric_limits<std::int64_t>::max();

// Turn-free cheapest costs from one node to all others (negative: cut off).
void cheapest_from(const LatticeGraph& graph, std::uint32_t source, std::vector<std::int64_t>& cost,
                   MonotoneQueue& queue) {
  cost.assign(graph.node_count(), -1);
  queue.clear();
  cost[source] = 0;
  queue.push(0, source);
  while (!queue.empty()) {
    const auto [c, node] = queue.pop();
    if (c != cost[node]) continue;
    for (const std::uint32_t e : graph.slots[node]) {
      if (e == NO_EDGE) continue;
      const LatticeEdge& edge = graph.edges[e];
      const std::uint32_t next = graph.other_end(e, node);
      const Cost step = saturating_add(weighted_cells(edge.weight, edge.cells), edge.plain_cost);
      const std::int64_t through = saturating_add(Cost{c}, step).raw;
      std::int64_t& known = cost[next];
      if (known < 0 || through < known) {
        known = through;
        queue.push(through, next);
      }
    }
  }
}

}  // namespace

TravelBound::TravelBound(const LatticeGraph& graph) {
  // The box of the nodes off the far channel ends, where wires run.
  const auto inner = [](Point p) {
    return CHANNEL_LOW < p.x.value && p.x.value < CHANNEL_HIGH && CHANNEL_LOW < p.y.value && p.y.value < CHANNEL_HIGH;
  };
  std::int64_t x0 = TOP, y0 = TOP, x1 = -TOP, y1 = -TOP;
  for (const Point& p : graph.points) {
    if (!inner(p)) continue;
    x0 = std::min<std::int64_t>(x0, p.x.value);
    x1 = std::max<std::int64_t>(x1, p.x.value);
    y0 = std::min<std::int64_t>(y0, p.y.value);
    y1 = std::max<std::int64_t>(y1, p.y.value);
  }
  if (x0 > x1) return;
  // Landmarks at the nodes nearest the box's corners and side midpoints.
  const std::int64_t xm = x0 + (x1 - x0) / 2;
  const std::int64_t ym = y0 + (y1 - y0) / 2;
  const std::array<std::pair<std::int64_t, std::int64_t>, 8> targets{
      {{x0, y0}, {x1, y1}, {x1, y0}, {x0, y1}, {xm, y0}, {xm, y1}, {x0, ym}, {x1, ym}}};
  std::vector<std::uint32_t> chosen;
  for (const auto& [tx, ty] : targets) {
    std::uint32_t best = 0;
    std::int64_t best_cells = TOP;
    for (std::uint32_t n = 0; n < graph.node_count(); ++n) {
      const Point p = graph.points[n];
      if (!inner(p)) continue;
      const std::int64_t cells = std::llabs(p.x.value - tx) + std::llabs(p.y.value - ty);
      if (cells < best_cells) {
        best_cells = cells;
        best = n;
      }
    }
    if (std::find(chosen.begin(), chosen.end(), best) == chosen.end()) chosen.push_back(best);
  }
  landmarks_ = chosen.size();
  // One landmark at a time over a compact array, then interleaved per node
  // for the estimates.
  landmark_cost_.assign(graph.node_count() * landmarks_, UNREACHED);
  MonotoneQueue queue;
  std::vector<std::int64_t> cost;
  for (std::size_t i = 0; i < landmarks_; ++i) {
    cheapest_from(graph, chosen[i], cost, queue);
    for (std::size_t n = 0; n < cost.size(); ++n) landmark_cost_[n * landmarks_ + i] = cost[n];
  }
}

}  // namespace quernel::router
