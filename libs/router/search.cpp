#include "router/search.h"

#include <algorithm>
#include <limits>

namespace quernel::router {

namespace {

constexpr std::uint32_t STATES_PER_NODE = 5;  // four arrival directions and None
constexpr std::uint32_t NO_STATE = UINT32_MAX;
// Each settled state pushes at most four entries; keeping the states below
// this keeps push orders within 32 bits.
constexpr std::size_t MAX_STATES = (std::size_t{1} << 30) - 1;

std::uint32_t state_of(std::uint32_t node, Direction d) {
  return node * STATES_PER_NODE + static_cast<std::uint32_t>(d);
}
std::uint32_t node_of(std::uint32_t state) { return state / STATES_PER_NODE; }
Direction dir_of(std::uint32_t state) { return static_cast<Direction>(state % STATES_PER_NODE); }

}  // namespace

int min_turns(Direction dir, std::int64_t dx, std::int64_t dy) {
  if (dx == 0 && dy == 0) return 0;
  if (dir == Direction::None) return dx != 0 && dy != 0 ? 1 : 0;
  std::int64_t ahead = 0;
  std::int64_t side = 0;
  switch (dir) {
    case Direction::Right: ahead = dx, side = dy; break;
    case Direction::Left: ahead = -dx, side = dy; break;
    case Direction::Down: ahead = dy, side = dx; break;
    case Direction::Up: ahead = -dy, side = dx; break;
    case Direction::None: break;
  }
  if (side == 0) return ahead > 0 ? 0 : 2;  // straight on, or back through a reversal or a U
  return ahead >= 0 ? 1 : 2;
}

void LegSearch::begin_pass() {
  if (base_ >= std::numeric_limits<std::uint32_t>::max() - 2) {
    for (Scratch& s : scratch_) s.stamp = 0;
    base_ = 0;
  }
  base_ += 2;
  queue_.clear();
}

Cost LegSearch::estimate(const LatticeGraph& graph, const TravelBound& bound, const TravelBound::Target& target,
                         std::uint32_t node, Direction dir) {
  Travel& known = travel_[node];
  if (known.run != run_) known = Travel{bound.travel(node, target).raw, run_};
  return TravelBound::with_turns(graph, node, dir, target, Cost{known.cost});
}

// Steered by the bound: the cost of a cheapest path, or none.
std::optional<Cost> LegSearch::cheapest_cost(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                             std::uint32_t goal, const TravelBound& bound) {
  begin_pass();
  const TravelBound::Target target = bound.target(graph, goal);
  const std::uint32_t first = state_of(start, dir);
  scratch_[first] = Scratch{0, NO_STATE, base_};
  queue_.push(estimate(graph, bound, target, start, dir).raw, first);
  while (!queue_.empty()) {
    const std::uint32_t s = queue_.pop().second;
    Scratch& here = scratch_[s];
    if (here.stamp == base_ + 1) continue;
    here.stamp = base_ + 1;
    ++reached_;
    const std::uint32_t node = node_of(s);
    if (node == goal) return Cost{here.dist};
    const Cost g{here.dist};
    for (const Successor& step : successors(graph, node, dir_of(s))) {
      const std::uint32_t t = state_of(step.state.node, step.state.dir);
      Scratch& next = scratch_[t];
      const Cost c = saturating_add(g, step.cost);
      if (next.stamp == base_ + 1 || (next.stamp == base_ && c.raw >= next.dist)) continue;
      next = Scratch{c.raw, s, base_};
      queue_.push(saturating_add(c, estimate(graph, bound, target, step.state.node, step.state.dir)).raw, t);
    }
  }
  return std::nullopt;
}

// The plain search by (cost, push order), over the states whose cost plus
// bound stays within `limit` (all of them without a bound).
std::optional<FoundPath> LegSearch::cheapest_path(const LatticeGraph& graph, std::uint32_t start,
                                                  Direction dir, std::uint32_t goal, const TravelBound* bound,
                                                  Cost limit) {
  begin_pass();
  const TravelBound::Target target = bound != nullptr ? bound->target(graph, goal) : TravelBound::Target{};
  const std::uint32_t first = state_of(start, dir);
  scratch_[first] = Scratch{0, NO_STATE, base_};
  ++reached_;
  queue_.push(0, first);
  while (!queue_.empty()) {
    const std::uint32_t s = queue_.pop().second;
    Scratch& here = scratch_[s];
    if (here.stamp == base_ + 1) continue;
    here.stamp = base_ + 1;
    const std::uint32_t node = node_of(s);
    const Cost g{here.dist};
    if (node == goal) {
      FoundPath path;
      path.arrival = dir_of(s);
      path.cost = g;
      for (std::uint32_t at = s; at != NO_STATE; at = scratch_[at].pred) path.nodes.push_back(node_of(at));
      std::reverse(path.nodes.begin(), path.nodes.end());
      return path;
    }
    for (const Successor& step : successors(graph, node, dir_of(s))) {
      const std::uint32_t t = state_of(step.state.node, step.state.dir);
      Scratch& next = scratch_[t];
      const Cost c = saturating_add(g, step.cost);
      if (next.stamp == base_ + 1 || (next.stamp == base_ && c.raw >= next.dist)) continue;
      if (bound != nullptr &&
          saturating_add(c, estimate(graph, *bound, target, step.state.node, step.state.dir)) > limit) {
        continue;
      }
      if (next.stamp != base_) ++reached_;
      next = Scratch{c.raw, s, base_};
      queue_.push(c.raw, t);
    }
  }
  return std::nullopt;
}

std::optional<FoundPath> LegSearch::run(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                        std::uint32_t goal, const TravelBound* bound) {
  const std::size_t states = graph.node_count() * STATES_PER_NODE;
  // A lattice beyond the search's index range is searched no further.
  if (states > MAX_STATES) return std::nullopt;
  if (scratch_.size() != states) {
    scratch_.assign(states, Scratch{0, NO_STATE, 0});
    base_ = 0;
  }
  reached_ = 0;
  if (bound != nullptr) {
    if (travel_.size() != graph.node_count() || run_ == std::numeric_limits<std::uint32_t>::max()) {
      travel_.assign(graph.node_count(), Travel{0, 0});
      run_ = 0;
    }
    ++run_;
  }
  if (bound == nullptr) {
    return cheapest_path(graph, start, dir, goal, nullptr, Cost{std::numeric_limits<std::int64_t>::max()});
  }
  const std::optional<Cost> limit = cheapest_cost(graph, start, dir, goal, *bound);
  if (!limit) return std::nullopt;
  return cheapest_path(graph, start, dir, goal, bound, *limit);
}

}  // namespace quernel::router
