#pragma once
// A lower bound of what any path between two lattice nodes costs, for
// steering the leg search. It never exceeds the true cost, and between two
// neighbouring states it falls by no more than the step between them costs
// (it is consistent). Valid while no edge weight is negative; weights that
// rise later (wire costs) keep it valid.
//
// Three parts, the larger of the first two plus the third:
// - Gaps: travelling from row y1 to row y2 crosses every gap between
//   neighbouring node rows in between, along a vertical edge spanning it; a
//   cell of such an edge costs at least 1.0 plus the smallest weight among
//   them. Summed per axis (prefix sums over the distinct coordinates).
// - Landmarks: turn-free cheapest costs from a few nodes around the lattice
//   bound any cost from below by the triangle inequality.
// - Bends: those the path still needs from its direction, at 25.0 each.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "router/cost.h"
#include "router/direction.h"
#include "router/lattice_graph.h"
#include "router/point.h"
#include "router/search_step.h"

namespace quernel::router {

namespace bound_detail {
constexpr std::int64_t TOP = std::numeric_limits<std::int64_t>::max();
// Both values lie within [0, TOP]: the difference cannot overflow.
constexpr std::int64_t distance(std::int64_t a, std::int64_t b) { return a < b ? b - a : a - b; }
constexpr std::int64_t saturating_mul(std::int64_t a, std::int64_t b) {  // both >= 0
  if (a == 0 || b == 0) return 0;
  return a > TOP / b ? TOP : a * b;
}
}  // namespace bound_detail

class TravelBound {
 public:
  // Measures the graph's current weights, which must not be negative.
  explicit TravelBound(const LatticeGraph& graph);

  // What the estimates towards one goal keep at hand.
  struct Target {
    Point point;
    std::int64_t x;
    std::int64_t y;
    const std::int64_t* landmark_cost;
  };
  Target target(const LatticeGraph& graph, std::uint32_t goal) const;

  // At most the cost of any path from `node`, entered in `dir`, to the target.
  Cost estimate(const LatticeGraph& graph, std::uint32_t node, Direction dir, const Target& goal) const {
    using bound_detail::distance;
    std::int64_t travel = saturating_add(Cost{distance(x_[node], goal.x)}, Cost{distance(y_[node], goal.y)}).raw;
    const std::int64_t* here = landmark_cost_.data() + node * landmarks_;
    for (std::size_t i = 0; i < landmarks_; ++i) {
      // A landmark that reaches only one of the two says nothing: no path joins them.
      if (here[i] != UNREACHED && goal.landmark_cost[i] != UNREACHED) {
        travel = std::max(travel, distance(here[i], goal.landmark_cost[i]));
      }
    }
    const Point from = graph.points[node];
    const int turns = min_turns(dir, std::int64_t{goal.point.x.value} - from.x.value,
                                std::int64_t{goal.point.y.value} - from.y.value);
    return saturating_add(Cost{travel}, Cost{bound_detail::saturating_mul(TURN_COST.raw, turns)});
  }

  static constexpr std::int64_t UNREACHED = -1;

 private:
  // Per node, the cheapest cost of travelling along one axis from the
  // smallest node coordinate to the node's.
  static std::vector<std::int64_t> measure_gaps(const LatticeGraph& graph, bool horizontal);
  void measure_landmarks(const LatticeGraph& graph);

  std::vector<std::int64_t> x_;
  std::vector<std::int64_t> y_;
  std::size_t landmarks_ = 0;
  std::vector<std::int64_t> landmark_cost_;  // node * landmarks_ + i; UNREACHED when cut off
};

}  // namespace quernel::router
