#pragma once
// The lattice as a graph: nodes in point order, each holding its edge in
// every direction (the neighbour, the length and the weight) in one record,
// so that a search step reads one cache line. Both ends of an edge hold its
// weight, which stays mutable after the build: wire costs raise both.

#include <array>
#include <cstdint>
#include <vector>

#include "base/assert.h"
#include "router/cost.h"
#include "router/direction.h"
#include "router/point.h"

namespace quernel::router {

inline constexpr std::uint32_t NO_NODE = UINT32_MAX;

struct alignas(64) LatticeNode {
  std::array<std::uint32_t, 4> next{NO_NODE, NO_NODE, NO_NODE, NO_NODE};  // neighbour per Direction
  std::array<std::uint32_t, 4> cells{};                                   // that edge's length
  std::array<Cost, 4> weight{};                                           // and its weight
};

struct LatticeGraph {
  std::vector<Point> points;  // node index -> its point, ascending
  std::vector<LatticeNode> nodes;

  std::size_t node_count() const { return points.size(); }
  std::size_t edge_count() const { return edges_; }

  // Empties the graph, keeping its memory.
  void clear();
  std::uint32_t add_node(Point p);
  // Joins two nodes on one row or column: `b` lies `cells` right of `a` or
  // below it (`d`), as the caller knows already. The lattice has at most
  // one edge per node and direction. Inline, and reading neither point but
  // in debug builds: the sweep joins every node through here.
  void join(std::uint32_t a, std::uint32_t b, Direction d, std::uint32_t cells, Cost weight) {
    QUERNEL_DEBUG_ASSERT((d == Direction::Right && points[a].y == points[b].y &&
                          std::int64_t{points[b].x.value} - points[a].x.value == std::int64_t{cells}) ||
                             (d == Direction::Down && points[a].x == points[b].x &&
                              std::int64_t{points[b].y.value} - points[a].y.value == std::int64_t{cells}),
                         "an edge runs right or down along one line, `cells` long");
    LatticeNode& from = nodes[a];
    LatticeNode& to = nodes[b];
    QUERNEL_DEBUG_ASSERT(from.next[slot(d)] == NO_NODE && to.next[slot(opposite(d))] == NO_NODE,
                         "a node has one edge per direction");
    from.next[slot(d)] = b;
    from.cells[slot(d)] = cells;
    from.weight[slot(d)] = weight;
    to.next[slot(opposite(d))] = a;
    to.cells[slot(opposite(d))] = cells;
    to.weight[slot(opposite(d))] = weight;
    ++edges_;
  }

  bool has_edge(std::uint32_t node, Direction d) const { return neighbour(node, d) != NO_NODE; }
  // The node at the other end of the edge towards `d`, or NO_NODE.
  std::uint32_t neighbour(std::uint32_t node, Direction d) const { return nodes[node].next[slot(d)]; }
  Cost weight(std::uint32_t node, Direction d) const { return nodes[node].weight[slot(d)]; }
  std::uint32_t cells(std::uint32_t node, Direction d) const { return nodes[node].cells[slot(d)]; }
  // Adds `cost` to the weight of the edge towards `d` (which must exist),
  // saturating.
  void raise_weight(std::uint32_t node, Direction d, Cost cost);

  static constexpr std::size_t slot(Direction d) { return static_cast<std::size_t>(index_of(d)); }

 private:
  std::size_t edges_ = 0;
};

}  // namespace quernel::router
