#pragma once
// A lower bound of what any path between two lattice nodes costs, for
// steering the leg search. It never exceeds the true cost, and between two
// neighbouring states it falls by no more than the step between them costs
// (it is consistent). Valid while no edge weight is negative; weights that
// rise later (wire costs) keep it valid.
//
// Two parts, added:
// - Travel: the cells between the two at 1.0 each, the least any step can
//   cost per cell; once measured, also the turn-free cheapest costs from a
//   few landmark nodes around the lattice, which bound the cost between any
//   two nodes from below by the triangle inequality, and, towards a goal
//   measured apart, the turn-free cheapest cost to it. The largest wins.
// - Bends: those the path still needs from its direction to enter the
//   goal along one of its edges, at 25.0 each.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "router/bends_needed.h"
#include "router/cost.h"
#include "router/direction.h"
#include "router/lattice_graph.h"
#include "router/point.h"
#include "router/search_step.h"

namespace quernel::router {

class TravelBound {
 public:
  // Distance and bends alone: nothing to measure.
  TravelBound() = default;
  // Also measures landmarks on the graph's current weights, which must not be
  // negative.
  explicit TravelBound(const LatticeGraph& graph);
  // Measures the landmarks again on the graph as it stands now, in the
  // memory of the last measuring.
  void measure(const LatticeGraph& graph);

  bool has_landmarks() const { return landmarks_ > 0; }

  // Also measures the turn-free cheapest costs from every node to `goal`
  // on the graph's current weights (none negative), in place of those to
  // the goal measured before: a leg searched across much of a lattice whose
  // costs far exceed its cells then keeps near its cheapest paths. With
  // `from`, only out to the cost of the node a leg starts at, which is all
  // its search reads closely: the nodes beyond are bounded by that reach.
  void measure_goal(const LatticeGraph& graph, std::uint32_t goal, std::uint32_t from = NO_NODE);
  bool has_goal(std::uint32_t goal) const { return goal_ == goal && !goal_cost_.empty(); }
  // Whether the costs to `goal` were measured out to the node's.
  bool has_goal(std::uint32_t goal, std::uint32_t from) const {
    return has_goal(goal) && (!goal_reach_ || goal_cost_[from] < *goal_reach_);
  }

  // What the estimates towards one goal keep at hand.
  struct Target {
    Point point;
    DirectionSet arrivals = ALL_DIRECTIONS;  // the directions of the steps that can enter it
    const std::int64_t* landmark_cost = nullptr;
    const std::int8_t* turns = turns_by_sign(ALL_DIRECTIONS);  // `turns_by_sign` of the arrivals
    const std::int64_t* goal_cost = nullptr;  // per node, when measured for this goal
  };
  Target target(const LatticeGraph& graph, std::uint32_t goal) const {
    DirectionSet arrivals = 0;
    for (const Direction d : {Direction::Up, Direction::Down, Direction::Right, Direction::Left}) {
      if (graph.has_edge(goal, d)) arrivals |= direction_bit(opposite(d));
    }
    return Target{graph.points[goal], arrivals, landmarks_ > 0 ? landmark_cost_.data() + goal * landmarks_ : nullptr,
                  turns_by_sign(arrivals), has_goal(goal) ? goal_cost_.data() : nullptr};
  }

  // At most the cost of any path from `node`, entered in `dir`, to the target.
  Cost estimate(const LatticeGraph& graph, std::uint32_t node, Direction dir, const Target& goal) const {
    return with_turns(graph, node, dir, goal, travel(graph, node, goal));
  }

  // The part of the estimate that does not depend on the direction.
  Cost travel(const LatticeGraph& graph, std::uint32_t node, const Target& goal) const {
    const Point from = graph.points[node];
    // Coordinates are 32-bit: the cells and their cost stay far inside 64 bits.
    const std::int64_t cells = std::llabs(std::int64_t{goal.point.x.value} - from.x.value) +
                               std::llabs(std::int64_t{goal.point.y.value} - from.y.value);
    std::int64_t travel = cells * COST_ONE.raw;
    const std::int64_t* here = landmark_cost_.data() + node * landmarks_;
    for (std::size_t i = 0; i < landmarks_; ++i) {
      // A landmark that reaches only one of the two says nothing: no path joins them.
      if (here[i] != UNREACHED && goal.landmark_cost[i] != UNREACHED) {
        // Both lie within [0, max]: the difference cannot overflow.
        travel = std::max(travel, here[i] < goal.landmark_cost[i] ? goal.landmark_cost[i] - here[i]
                                                                    : here[i] - goal.landmark_cost[i]);
      }
    }
    // A node the goal does not reach is cut off from it: any bound holds.
    if (goal.goal_cost != nullptr && goal.goal_cost[node] != UNREACHED) travel = std::max(travel, goal.goal_cost[node]);
    return Cost{travel};
  }

  // Asks for what `travel` and the bends read of a node, ahead of use;
  // `Goal`: whether the target holds costs measured to it (`goal_cost`),
  // told by the caller once per search, so that a search without them
  // tests nothing for them at each node.
  template <bool Goal>
  void prefetch(const LatticeGraph& graph, std::uint32_t node, const Target& goal) const {
    __builtin_prefetch(&graph.points[node]);
    if (landmarks_ > 0) __builtin_prefetch(landmark_cost_.data() + node * landmarks_);
    if constexpr (Goal) __builtin_prefetch(goal.goal_cost + node);
  }

  // `travel` with the bends still needed added.
  static Cost with_turns(const LatticeGraph& graph, std::uint32_t node, Direction dir, const Target& goal, Cost travel) {
    return with_turns(sign_code_of(graph, node, goal), dir, goal, travel);
  }
  // The same from the node's sign code towards the target.
  static Cost with_turns(std::uint8_t signs, Direction dir, const Target& goal, Cost travel) {
    const int turns = goal.turns[static_cast<std::size_t>(index_of(dir) * SIGN_CODES + signs)];
    return saturating_add(travel, Cost{TURN_COST.raw * turns});
  }
  static std::uint8_t sign_code_of(const LatticeGraph& graph, std::uint32_t node, const Target& goal) {
    const Point from = graph.points[node];
    return sign_code(std::int64_t{goal.point.x.value} - from.x.value, std::int64_t{goal.point.y.value} - from.y.value);
  }

 private:
  static constexpr std::int64_t UNREACHED = -1;

  std::size_t landmarks_ = 0;
  std::vector<std::int64_t> landmark_cost_;  // node * landmarks_ + i; UNREACHED when cut off
  std::uint32_t goal_ = 0;
  std::vector<std::int64_t> goal_cost_;  // per node, to `goal_`; UNREACHED when cut off
  std::optional<std::int64_t> goal_reach_;  // the cost the measuring stopped at, if it stopped short
};

}  // namespace quernel::router
