#include "router/lattice_graph.h"

#include "base/assert.h"

namespace quernel::router {

void LatticeGraph::clear() {
  points.clear();
  nodes.clear();
  edges_ = 0;
}

std::uint32_t LatticeGraph::add_node(Point p) {
  points.push_back(p);
  nodes.emplace_back();
  return static_cast<std::uint32_t>(points.size() - 1);
}

void LatticeGraph::add_edge(std::uint32_t a, std::uint32_t b, Cost weight) {
  const Point pa = points[a];
  const Point pb = points[b];
  QUERNEL_DEBUG_ASSERT(pa < pb && (pa.x == pb.x || pa.y == pb.y), "an edge runs right or down along one line");
  const Direction d = pa.y == pb.y ? Direction::Right : Direction::Down;
  // One of the two differences is 0; the other fits 32 bits unsigned.
  const auto cells = static_cast<std::uint32_t>((std::int64_t{pb.x.value} - pa.x.value) + (std::int64_t{pb.y.value} - pa.y.value));
  join(a, b, d, cells, weight);
}

void LatticeGraph::raise_weight(std::uint32_t node, Direction d, Cost cost) {
  LatticeNode& here = nodes[node];
  const Cost raised = saturating_add(here.weight[slot(d)], cost);
  here.weight[slot(d)] = raised;
  nodes[here.next[slot(d)]].weight[slot(opposite(d))] = raised;
}

}  // namespace quernel::router
