#pragma once
// The lattice as a graph: nodes in an array, each with one edge slot per
// direction, and edges whose weights stay mutable after the build.

#include <array>
#include <cstdint>
#include <vector>

#include "router/cost.h"
#include "router/direction.h"
#include "router/point.h"

namespace quernel::router {

inline constexpr std::uint32_t NO_EDGE = UINT32_MAX;

struct LatticeEdge {
  std::uint32_t a = 0;  // the end with the smaller point
  std::uint32_t b = 0;
  Cost weight;
  std::int64_t cells = 0;  // its length
  Cost plain_cost;         // what its length costs at 1.0 per cell
};

struct LatticeGraph {
  std::vector<Point> points;                        // node index -> its point
  std::vector<std::array<std::uint32_t, 4>> slots;  // node index -> edge per Direction, or NO_EDGE
  std::vector<LatticeEdge> edges;

  std::size_t node_count() const { return points.size(); }
  std::size_t edge_count() const { return edges.size(); }

  std::uint32_t add_node(Point p);
  // Joins two nodes on one row or column; `a` must hold the smaller point.
  // The lattice has at most one edge per node and direction.
  std::uint32_t add_edge(std::uint32_t a, std::uint32_t b, Cost weight);

  std::uint32_t edge_towards(std::uint32_t node, Direction d) const {
    return slots[node][static_cast<std::size_t>(index_of(d))];
  }
  std::uint32_t other_end(std::uint32_t edge, std::uint32_t node) const {
    const LatticeEdge& e = edges[edge];
    return e.a == node ? e.b : e.a;
  }
};

}  // namespace quernel::router
