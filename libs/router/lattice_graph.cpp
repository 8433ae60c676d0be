#include "router/lattice_graph.h"

#include "base/assert.h"

namespace quernel::router {

std::uint32_t LatticeGraph::add_node(Point p) {
  points.push_back(p);
  slots.push_back({NO_EDGE, NO_EDGE, NO_EDGE, NO_EDGE});
  return static_cast<std::uint32_t>(points.size() - 1);
}

std::uint32_t LatticeGraph::add_edge(std::uint32_t a, std::uint32_t b, Cost weight) {
  const Point pa = points[a];
  const Point pb = points[b];
  QUERNEL_DEBUG_ASSERT(pa < pb && (pa.x == pb.x || pa.y == pb.y), "an edge runs right or down along one line");
  const Direction d = pa.y == pb.y ? Direction::Right : Direction::Down;
  const auto e = static_cast<std::uint32_t>(edges.size());
  const std::int64_t cells = (std::int64_t{pb.x.value} - pa.x.value) + (std::int64_t{pb.y.value} - pa.y.value);
  edges.push_back(LatticeEdge{a, b, weight, cells, weighted_cells(COST_ONE, cells)});
  auto& from = slots[a][static_cast<std::size_t>(index_of(d))];
  auto& to = slots[b][static_cast<std::size_t>(index_of(opposite(d)))];
  QUERNEL_DEBUG_ASSERT(from == NO_EDGE && to == NO_EDGE, "a node has one edge per direction");
  from = e;
  to = e;
  return e;
}

}  // namespace quernel::router
