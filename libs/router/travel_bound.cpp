#include "router/travel_bound.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "router/channel.h"
#include "router/unit_queue.h"

namespace quernel::router {

namespace {

constexpr std::int64_t TOP = std::numeric_limits<std::int64_t>::max();

// The lattice as the measuring walks it: per node its neighbours and what
// stepping to each costs, turns aside: made once for all the landmarks, read
// off the graph node by node for a walk to one goal, which may stop early.
struct Hops {
  std::array<std::uint32_t, 4> next;  // NO_NODE where the node has no edge
  std::array<std::int64_t, 4> cost;
};

Hops hops_at(const LatticeGraph& graph, std::uint32_t n) {
  const LatticeNode& here = graph.nodes[n];
  Hops out{here.next, {}};
  for (std::size_t d = 0; d < 4; ++d) out.cost[d] = here.next[d] == NO_NODE ? 0 : edge_cost(here, d).raw;
  return out;
}

void hops_of(const LatticeGraph& graph, std::vector<Hops>& hops) {
  hops.resize(graph.node_count());
  for (std::uint32_t n = 0; n < graph.node_count(); ++n) hops[n] = hops_at(graph, n);
}

constexpr std::int64_t NOT_YET = TOP;  // while measuring: not reached

// Turn-free cheapest costs from one node to all others (NOT_YET where cut
// off). Every step costs at least 1.0, its length, so no node can lower the
// cost of another within the same whole unit: taking the nodes unit by unit,
// in any order within a unit, gives the exact costs (Dial's buckets).
//
// With `until`, stops once the unit holding its cost is taken whole: the
// costs below the next unit are then exact, and every other node costs at
// least that unit, which its entry is left at or above (or NOT_YET). Gives
// that unit's least cost, or nothing where the walk ran out first.
//
// `hops_of_node(n)` gives a node's Hops, `ahead(n)` asks for them ahead of
// use: read from an array made once for many walks, or from the graph for
// a walk that may stop early. (`Stops`: whether it may; the walks from the
// landmarks, many and never stopped, leave the test out of their loop.)
template <bool Stops, class HopsOfNode, class Ahead>
std::optional<std::int64_t> cheapest_from(std::size_t nodes, HopsOfNode&& hops_of_node, Ahead&& ahead,
                                          std::uint32_t source, std::vector<std::int64_t>& cost, UnitQueue& queue,
                                          std::uint32_t until = NO_NODE) {
  cost.assign(nodes, NOT_YET);
  queue.clear();
  cost[source] = 0;
  queue.push(0, source);
  while (!queue.empty()) {
    const auto [c, node] = queue.pop();
    if constexpr (Stops) {
      if (until != NO_NODE && cost[until] != NOT_YET && UnitQueue::unit_of(c) > UnitQueue::unit_of(cost[until]))
        return UnitQueue::unit_start(UnitQueue::unit_of(c));
    }
    // The node after this one waits on memory: ask for it now.
    if (const std::optional<std::uint32_t> next_taken = queue.next_in_unit()) ahead(*next_taken);
    if (c != cost[node]) continue;  // taken already, at a lower cost
    const auto& here = hops_of_node(node);  // a reference where the hops are kept
    for (const std::uint32_t next : here.next) {
      if (next != NO_NODE) __builtin_prefetch(&cost[next]);
    }
    for (std::size_t d = 0; d < 4; ++d) {
      const std::uint32_t next = here.next[d];
      if (next == NO_NODE) continue;
      const std::int64_t through = saturating_add(Cost{c}, Cost{here.cost[d]}).raw;
      std::int64_t& known = cost[next];
      if (through < known) {
        known = through;
        queue.push(through, next);
        // Most steps cost a few units: the node is taken a few dozen pops
        // from now, and its hops are then in cache.
        ahead(next);
      }
    }
  }
  return std::nullopt;
}

// What measuring works in, kept per thread between measurings: on a small
// lattice the page faults of fresh arrays cost more than the walks.
struct MeasureScratch {
  std::vector<Hops> hops;
  std::vector<std::int64_t> cost;
  UnitQueue queue;
};

MeasureScratch& measure_scratch() {
  thread_local MeasureScratch scratch;
  return scratch;
}

}  // namespace

TravelBound::TravelBound(const LatticeGraph& graph) { measure(graph); }

void TravelBound::measure(const LatticeGraph& graph) {
  landmarks_ = 0;
  landmark_cost_.clear();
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
  // Landmarks at the nodes nearest the midpoints of the box's sides (the
  // first in node order among equals). A landmark bounds a leg best when it
  // lies behind the leg's start or beyond its end, and wires run mostly
  // along rows and columns, which these face.
  const std::int64_t xm = x0 + (x1 - x0) / 2;
  const std::int64_t ym = y0 + (y1 - y0) / 2;
  constexpr std::size_t SIDES = 4;
  const std::array<std::pair<std::int64_t, std::int64_t>, SIDES> targets{{{xm, y0}, {xm, y1}, {x0, ym}, {x1, ym}}};
  std::array<std::uint32_t, SIDES> best{};
  std::array<std::int64_t, SIDES> best_cells{TOP, TOP, TOP, TOP};
  for (std::uint32_t n = 0; n < graph.node_count(); ++n) {
    const Point p = graph.points[n];
    if (!inner(p)) continue;
    for (std::size_t k = 0; k < SIDES; ++k) {
      const std::int64_t cells = std::llabs(p.x.value - targets[k].first) + std::llabs(p.y.value - targets[k].second);
      if (cells < best_cells[k]) {
        best_cells[k] = cells;
        best[k] = n;
      }
    }
  }
  std::vector<std::uint32_t> chosen;
  for (const std::uint32_t n : best) {
    if (std::find(chosen.begin(), chosen.end(), n) == chosen.end()) chosen.push_back(n);
  }
  landmarks_ = chosen.size();
  // One landmark at a time over a compact array, then interleaved per node
  // for the estimates.
  landmark_cost_.assign(graph.node_count() * landmarks_, UNREACHED);
  MeasureScratch& scratch = measure_scratch();
  std::vector<std::int64_t>& cost = scratch.cost;
  hops_of(graph, scratch.hops);
  const std::vector<Hops>& hops = scratch.hops;
  for (std::size_t i = 0; i < landmarks_; ++i) {
    cheapest_from<false>(
        hops.size(), [&](std::uint32_t n) -> const Hops& { return hops[n]; },
        [&](std::uint32_t n) { __builtin_prefetch(&hops[n]); }, chosen[i], cost, scratch.queue);
    for (std::size_t n = 0; n < cost.size(); ++n) landmark_cost_[n * landmarks_ + i] = cost[n] == NOT_YET ? UNREACHED : cost[n];
  }
}

void TravelBound::measure_goal(const LatticeGraph& graph, std::uint32_t goal, std::uint32_t from) {
  // Every edge costs the same both ways: the costs from the goal are those to it.
  goal_reach_ = cheapest_from<true>(
      graph.node_count(), [&](std::uint32_t n) { return hops_at(graph, n); },
      [&](std::uint32_t n) { __builtin_prefetch(&graph.nodes[n]); }, goal, goal_cost_, measure_scratch().queue, from);
  // A node the walk stopped short of costs at least its reach: the least
  // of the two still bounds it, and as consistently.
  for (std::int64_t& c : goal_cost_) {
    if (goal_reach_) {
      c = std::min(c, *goal_reach_);
    } else if (c == NOT_YET) {
      c = UNREACHED;
    }
  }
  goal_ = goal;
}

}  // namespace quernel::router
