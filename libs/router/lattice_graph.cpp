/*
 * Empties the graph, appends nodes with blank records, and raises an edge's saturated weight at
 * both ends.
 */
#include "router/lattice_graph.h"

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

void LatticeGraph::raise_weight(std::uint32_t node, Direction d, Cost cost) {
  LatticeNode& here = nodes[node];
  const Cost raised = saturating_add(here.weight[slot(d)], cost);
  here.weight[slot(d)] = raised;
  // Copies the sum into the neighbour's opposite slot, so both ends of the edge keep one weight.
  nodes[here.next[slot(d)]].weight[slot(opposite(d))] = raised;
}

}  // namespace quernel::router
