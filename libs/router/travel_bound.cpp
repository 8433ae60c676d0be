#include "router/travel_bound.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <utility>

#include "router/channel.h"
#include "router/monotone_queue.h"

namespace quernel::router {

namespace {

using bound_detail::TOP;

std::int64_t coordinate(Point p, bool horizontal) { return horizontal ? p.x.value : p.y.value; }

// Turn-free cheapest costs from one node to all others.
void cheapest_from(const LatticeGraph& graph, std::uint32_t source, std::size_t stride, std::size_t column,
                   std::vector<std::int64_t>& cost, MonotoneQueue& queue) {
  queue.clear();
  cost[source * stride + column] = 0;
  queue.push(0, source);
  while (!queue.empty()) {
    const auto [c, node] = queue.pop();
    if (c != cost[node * stride + column]) continue;
    for (const std::uint32_t e : graph.slots[node]) {
      if (e == NO_EDGE) continue;
      const LatticeEdge& edge = graph.edges[e];
      const std::uint32_t next = graph.other_end(e, node);
      const Cost step = saturating_add(weighted_cells(edge.weight, edge.cells), edge.plain_cost);
      const std::int64_t through = saturating_add(Cost{c}, step).raw;
      std::int64_t& known = cost[next * stride + column];
      if (known == TravelBound::UNREACHED || through < known) {
        known = through;
        queue.push(through, next);
      }
    }
  }
}

}  // namespace

std::vector<std::int64_t> TravelBound::measure_gaps(const LatticeGraph& graph, bool horizontal) {
  // The distinct coordinates of the nodes along this axis.
  std::vector<std::int64_t> sorted;
  sorted.reserve(graph.node_count());
  for (const Point& p : graph.points) sorted.push_back(coordinate(p, horizontal));
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<std::uint32_t> place;  // per node
  place.reserve(graph.node_count());
  for (const Point& p : graph.points) {
    place.push_back(static_cast<std::uint32_t>(
        std::lower_bound(sorted.begin(), sorted.end(), coordinate(p, horizontal)) - sorted.begin()));
  }
  if (sorted.empty()) return {};

  // Per gap between neighbouring coordinates, the cheapest cell of an edge
  // along this axis spanning it: edges taken from the cheapest, each filling
  // the gaps not yet filled (a "next unfilled gap" forest keeps that linear).
  const std::size_t gaps = sorted.size() - 1;
  std::vector<std::uint32_t> along;
  for (std::uint32_t e = 0; e < graph.edge_count(); ++e) {
    const LatticeEdge& edge = graph.edges[e];
    if ((graph.points[edge.a].y == graph.points[edge.b].y) == horizontal) along.push_back(e);
  }
  std::sort(along.begin(), along.end(),
            [&](std::uint32_t a, std::uint32_t b) { return graph.edges[a].weight < graph.edges[b].weight; });
  // A gap no edge spans is never crossed: any figure bounds it, and 0 keeps
  // the sums beyond it informative.
  std::vector<std::int64_t> cell_cost(gaps, 0);
  std::vector<std::uint32_t> next_unfilled(gaps + 1);
  std::iota(next_unfilled.begin(), next_unfilled.end(), 0u);
  const auto find = [&](std::uint32_t g) {
    std::uint32_t root = g;
    while (next_unfilled[root] != root) root = next_unfilled[root];
    while (next_unfilled[g] != root) g = std::exchange(next_unfilled[g], root);
    return root;
  };
  for (const std::uint32_t e : along) {
    const LatticeEdge& edge = graph.edges[e];
    const std::int64_t per_cell = saturating_add(COST_ONE, edge.weight).raw;
    for (std::uint32_t g = find(place[edge.a]); g < place[edge.b]; g = find(g)) {
      cell_cost[g] = per_cell;
      next_unfilled[g] = g + 1;
    }
  }
  std::vector<std::int64_t> prefix(sorted.size(), 0);
  for (std::size_t g = 0; g < gaps; ++g) {
    const std::int64_t width = sorted[g + 1] - sorted[g];
    prefix[g + 1] = saturating_add(Cost{prefix[g]}, Cost{bound_detail::saturating_mul(cell_cost[g], width)}).raw;
  }
  std::vector<std::int64_t> per_node;
  per_node.reserve(place.size());
  for (const std::uint32_t p : place) per_node.push_back(prefix[p]);
  return per_node;
}

void TravelBound::measure_landmarks(const LatticeGraph& graph) {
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
      if (cells < best_cells) best_cells = cells, best = n;
    }
    if (std::find(chosen.begin(), chosen.end(), best) == chosen.end()) chosen.push_back(best);
  }
  landmarks_ = chosen.size();
  landmark_cost_.assign(graph.node_count() * landmarks_, UNREACHED);
  MonotoneQueue queue;
  for (std::size_t i = 0; i < landmarks_; ++i) cheapest_from(graph, chosen[i], landmarks_, i, landmark_cost_, queue);
}

TravelBound::TravelBound(const LatticeGraph& graph)
    : x_(measure_gaps(graph, true)), y_(measure_gaps(graph, false)) {
  measure_landmarks(graph);
}

TravelBound::Target TravelBound::target(const LatticeGraph& graph, std::uint32_t goal) const {
  return Target{graph.points[goal], x_[goal], y_[goal], landmark_cost_.data() + goal * landmarks_};
}

}  // namespace quernel::router
