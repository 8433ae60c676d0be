#include "router/search.h"

#include <algorithm>
#include <limits>

#include "base/thread_kept.h"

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
std::size_t slot_of(std::uint32_t state) { return state % STATES_PER_NODE; }

// Marks of a state within one pass; 0, what `touch` leaves, is not reached.
//   OPEN: reached, its cost may still fall.
//   SETTLED: its cost is final.
//   ON_PATH: settled, and on a cheapest path to the goal.
//   REPLAYED: on a cheapest path and reached again by the replay.
constexpr std::uint8_t OPEN = 1;
constexpr std::uint8_t SETTLED = 2;
constexpr std::uint8_t ON_PATH = 3;
constexpr std::uint8_t REPLAYED = 4;

// The scratch kept per thread: a few, for the routers alive at once.
constexpr std::size_t KEPT_SCRATCH = 3;

}  // namespace

std::vector<LegSearch::Scratch>* LegSearch::kept_scratch() { return base::thread_kept<std::vector<Scratch>>(); }

void LegSearch::drop_kept_scratch() {
  if (std::vector<Scratch>* kept = kept_scratch()) std::vector<Scratch>().swap(*kept);
}

LegSearch::Scratch LegSearch::take_out() {
  Scratch out{std::move(nodes_), pass_, std::move(stack_), std::move(queue_), std::move(units_),
              std::move(reversals_), std::move(taken_)};
  nodes_ = {};
  pass_ = 0;
  return out;
}

void LegSearch::put_in(Scratch&& scratch) {
  nodes_ = std::move(scratch.nodes);
  pass_ = scratch.pass;
  stack_ = std::move(scratch.stack);
  queue_ = std::move(scratch.queue);
  units_ = std::move(scratch.units);
  reversals_ = std::move(scratch.reversals);
  taken_ = std::move(scratch.taken);
}

void LegSearch::keep(Scratch&& scratch) {
  std::vector<Scratch>* kept_list = scratch.nodes.empty() ? nullptr : kept_scratch();
  if (kept_list == nullptr) return;
  std::vector<Scratch>& kept = *kept_list;
  kept.push_back(std::move(scratch));
  if (kept.size() > KEPT_SCRATCH) {
    // The smallest goes: it serves the fewest lattices.
    const auto smallest = std::min_element(kept.begin(), kept.end(), [](const Scratch& a, const Scratch& b) {
      return a.nodes.size() < b.nodes.size();
    });
    kept.erase(smallest);
  }
}

LegSearch::~LegSearch() {
  if (!nodes_.empty()) keep(take_out());
}

void LegSearch::leave_scratch() {
  if (!nodes_.empty()) keep(take_out());
  *this = LegSearch{};
}

void LegSearch::reserve_nodes(std::size_t node_count) {
  if (nodes_.size() >= node_count) return;
  if (std::vector<Scratch>* kept_list = kept_scratch(); kept_list && !kept_list->empty()) {
    std::vector<Scratch>& kept = *kept_list;
    // The smallest that is large enough, else the largest, grown below;
    // taken where it holds more than this search's own, which is kept.
    const auto serves_better = [&](const Scratch& a, const Scratch& b) {
      const bool a_fits = a.nodes.size() >= node_count;
      if (a_fits != (b.nodes.size() >= node_count)) return a_fits;
      return a_fits ? a.nodes.size() < b.nodes.size() : a.nodes.size() > b.nodes.size();
    };
    const auto pick = std::min_element(kept.begin(), kept.end(), serves_better);
    if (pick->nodes.size() > nodes_.size()) {
      Scratch taken = std::move(*pick);
      kept.erase(pick);
      keep(take_out());
      put_in(std::move(taken));
      if (nodes_.size() >= node_count) return;
    }
  }
  // Fresh scratch is untouched (pass 0) at every node, as every node is
  // after a restart of the stamps: begin_pass never hands out 0, so the old
  // stamps need no copying. Room to spare, mapped only where reached,
  // serves a lattice a few nodes larger.
  nodes_ = ZeroedArray<NodeScratch>(node_count + node_count / 8);
}

void LegSearch::begin_pass() {
  if (pass_ == std::numeric_limits<std::uint32_t>::max()) {
    for (NodeScratch& n : nodes_) n.pass = 0;
    pass_ = 0;
  }
  ++pass_;
  queue_.clear();
}

Cost LegSearch::estimate(const LatticeGraph& graph, const TravelBound& bound, const TravelBound::Target& target,
                         std::uint32_t node, NodeScratch& scratch, Direction dir) {
  if (scratch.travel == UNKNOWN) {
    scratch.travel = bound.travel(graph, node, target).raw;
    scratch.signs = TravelBound::sign_code_of(graph, node, target);
  }
  return TravelBound::with_turns(scratch.signs, dir, target, Cost{scratch.travel});
}

// The states back to `first`, each on the neighbour behind the one after.
FoundPath LegSearch::path_to(const LatticeGraph& graph, std::uint32_t first, std::uint32_t state) const {
  FoundPath path;
  path.arrival = dir_of(state);
  path.cost = Cost{nodes_[node_of(state)].dist[slot_of(state)]};
  const auto before = [&](std::uint32_t at) {
    if (at == first) return NO_STATE;
    const Direction from = nodes_[node_of(at)].came_from[slot_of(at)];
    return state_of(graph.neighbour(node_of(at), opposite(dir_of(at))), from);
  };
  std::size_t count = 0;
  for (std::uint32_t at = state; at != NO_STATE; at = before(at)) ++count;
  path.nodes.resize(count);
  for (std::uint32_t at = state; at != NO_STATE; at = before(at)) path.nodes[--count] = node_of(at);
  return path;
}

// The search by (cost, push order) over every state.
std::optional<FoundPath> LegSearch::plain_search(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                                 std::uint32_t goal) {
  const std::uint32_t first = state_of(start, dir);
  NodeScratch& origin = touch(start);
  origin.mark[slot_of(first)] = OPEN;
  origin.dist[slot_of(first)] = 0;
  ++reached_;
  queue_.push(0, first);
  while (!queue_.empty()) {
    if (stopped()) return std::nullopt;
    const std::uint32_t s = queue_.pop().second;
    NodeScratch& here = nodes_[node_of(s)];
    std::uint8_t& mark = here.mark[slot_of(s)];
    if (mark == SETTLED) continue;
    mark = SETTLED;
    const std::uint32_t node = node_of(s);
    if (node == goal) return path_to(graph, first, s);
    const Cost g{here.dist[slot_of(s)]};
    for (const Successor& step : successors(graph, node, dir_of(s))) {
      const std::uint32_t t = state_of(step.state.node, step.state.dir);
      NodeScratch& next = touch(step.state.node);
      const std::size_t k = slot_of(t);
      const Cost c = saturating_add(g, step.cost);
      if (next.mark[k] == SETTLED || (next.mark[k] == OPEN && c.raw >= next.dist[k])) continue;
      if (next.mark[k] != OPEN) ++reached_;
      next.mark[k] = OPEN;
      next.dist[k] = c.raw;
      next.came_from[k] = dir_of(s);
      queue_.push(c.raw, t);
    }
  }
  return std::nullopt;
}

// Steered by the bound: settles every state whose cost plus bound is at
// most the cheapest cost C of reaching the goal, and returns C (none when the
// goal cannot be reached). The bound is consistent, so every state of a
// cheapest path lies within C. States are taken by whole units of cost plus
// bound, in no order within a unit: a state stepped from before its cost
// was final is opened again when the cost falls, so when all units up to
// C's are done, every state within C holds its cheapest cost. States at the
// goal node are not stepped from, as the plain search stops there.
//
// Doubling back costs 2500.0 and more, so it rarely comes within C: those
// steps are put off, and taken only once nothing else is left within C and
// they can still come within it. Taken late, they are taken all the same,
// and what they open is settled as above.
template <bool Stops, bool Goal>
std::optional<Cost> LegSearch::settle_within_cheapest(const LatticeGraph& graph, std::uint32_t start,
                                                      Direction dir, std::uint32_t goal, const TravelBound& bound,
                                                      const TravelBound::Target target) {
  const auto step_to = [&](std::uint32_t node, Direction from, Cost g, Direction m) {
    const LatticeNode& here = graph.nodes[node];
    const std::uint32_t to = here.next[LatticeGraph::slot(m)];
    NodeScratch& next = touch(to);
    const std::size_t k = LatticeGraph::slot(m);
    const Cost c = saturating_add(g, step_cost(here, from, m));
    if ((next.mark[k] == OPEN || next.mark[k] == SETTLED) && c.raw >= next.dist[k]) return;
    next.mark[k] = OPEN;
    next.dist[k] = c.raw;
    units_.push(saturating_add(c, estimate(graph, bound, target, to, next, m)).raw, state_of(to, m));
  };
  const std::uint32_t first = state_of(start, dir);
  NodeScratch& origin = touch(start);
  origin.mark[slot_of(first)] = OPEN;
  origin.dist[slot_of(first)] = 0;
  units_.clear();
  units_.push(estimate(graph, bound, target, start, origin, dir).raw, first);
  reversals_.clear();
  std::int64_t reversal_floor = std::numeric_limits<std::int64_t>::max();  // the least cost a put-off step can reach
  std::optional<Cost> cheapest;
  for (;;) {
    while (!units_.empty()) {
      if constexpr (Stops) {
        if (stopped()) return std::nullopt;
      }
      const auto [key, s] = units_.pop();
      // The state after this one waits on memory: ask for it now.
      if (const std::optional<std::uint32_t> ahead = units_.next_in_unit()) {
        __builtin_prefetch(&nodes_[node_of(*ahead)]);
        __builtin_prefetch(&graph.nodes[node_of(*ahead)]);
      }
      if (cheapest) {
        if (UnitQueue::unit_of(key) > UnitQueue::unit_of(cheapest->raw)) break;
        if (key > cheapest->raw) continue;
      }
      NodeScratch& here = nodes_[node_of(s)];
      std::uint8_t& mark = here.mark[slot_of(s)];
      if (mark == SETTLED) continue;  // stepped from at its present cost
      mark = SETTLED;
      ++reached_;
      const std::uint32_t node = node_of(s);
      const Cost g{here.dist[slot_of(s)]};
      if (node == goal) {
        if (!cheapest || g < *cheapest) cheapest = g;
        continue;
      }
      const Direction arrival = dir_of(s);
      const LatticeNode& edges = graph.nodes[node];
      // The neighbours' scratch, all asked for before the first is needed.
      for (const std::uint32_t to : edges.next) {
        if (to == NO_NODE) continue;
        __builtin_prefetch(&nodes_[to]);
        bound.prefetch<Goal>(graph, to, target);
      }
      for (const Direction m : STEP_ORDER) {
        if (edges.next[LatticeGraph::slot(m)] == NO_NODE) continue;
        if (arrival != Direction::None && m == opposite(arrival)) {
          // At least the reversal and the bound's travel from the node it
          // goes back to, which that node holds when this pass reached it
          // (all but the start's were).
          const NodeScratch& back = nodes_[edges.next[LatticeGraph::slot(m)]];
          const std::int64_t travel = back.pass == pass_ ? std::max<std::int64_t>(back.travel, 0) : 0;
          const Cost floor = saturating_add(saturating_add(g, REVERSAL_COST), Cost{travel});
          reversals_.push_back({s, floor.raw});
          reversal_floor = std::min(reversal_floor, floor.raw);
          continue;
        }
        step_to(node, arrival, g, m);
      }
    }
    // Whatever is left in the queue lies beyond C. Take up the put-off steps
    // that can still come within it, and settle what they open.
    if (reversals_.empty() || (cheapest && reversal_floor > cheapest->raw)) break;
    units_.clear();
    reversal_floor = std::numeric_limits<std::int64_t>::max();
    taken_.swap(reversals_);
    reversals_.clear();
    for (const auto& [s, floor] : taken_) {
      if (cheapest && floor > cheapest->raw) continue;
      step_to(node_of(s), dir_of(s), Cost{nodes_[node_of(s)].dist[slot_of(s)]}, opposite(dir_of(s)));
    }
  }
  return cheapest;
}

// Marks ON_PATH every settled state from which a step of exactly the right
// cost leads on towards a goal state of cost `cheapest`.
void LegSearch::mark_cheapest_paths(const LatticeGraph& graph, std::uint32_t goal, Cost cheapest) {
  stack_.clear();
  NodeScratch& end = nodes_[goal];
  for (std::uint32_t d = 0; d < STATES_PER_NODE; ++d) {
    if (end.pass == pass_ && end.mark[d] == SETTLED && end.dist[d] == cheapest.raw) {
      end.mark[d] = ON_PATH;
      stack_.push_back(state_of(goal, static_cast<Direction>(d)));
    }
  }
  while (!stack_.empty()) {
    const std::uint32_t t = stack_.back();
    stack_.pop_back();
    const Direction arrival = dir_of(t);
    if (arrival == Direction::None) continue;  // only the start has no arrival
    // The state before came from the neighbour behind, entered in any direction.
    const std::uint32_t behind = graph.neighbour(node_of(t), opposite(arrival));
    if (behind == NO_NODE) continue;
    NodeScratch& before = nodes_[behind];
    if (before.pass != pass_) continue;
    const std::int64_t target_dist = nodes_[node_of(t)].dist[slot_of(t)];
    for (std::uint32_t d = 0; d < STATES_PER_NODE; ++d) {
      if (before.mark[d] != SETTLED) continue;
      const Cost step = step_cost(graph.nodes[behind], static_cast<Direction>(d), arrival);
      if (saturating_add(Cost{before.dist[d]}, step).raw != target_dist) continue;
      before.mark[d] = ON_PATH;
      stack_.push_back(state_of(behind, static_cast<Direction>(d)));
    }
  }
}

// The plain search over the ON_PATH states. Each is reached first by the
// first of its cheapest predecessors taken, at its final cost, and the steps
// that cost more only leave stale entries behind in the plain search: so
// each is pushed once, through that predecessor, in the same order.
std::optional<FoundPath> LegSearch::replay(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                          std::uint32_t goal) {
  queue_.clear();
  const std::uint32_t first = state_of(start, dir);
  nodes_[start].mark[slot_of(first)] = REPLAYED;
  queue_.push(0, first);
  while (!queue_.empty()) {
    const std::uint32_t s = queue_.pop().second;
    ++reached_;
    const std::uint32_t node = node_of(s);
    if (node == goal) return path_to(graph, first, s);
    const Cost g{nodes_[node].dist[slot_of(s)]};
    for (const Successor& step : successors(graph, node, dir_of(s))) {
      NodeScratch& next = nodes_[step.state.node];
      const std::size_t k = LatticeGraph::slot(step.state.dir);
      if (next.pass != pass_ || next.mark[k] != ON_PATH || saturating_add(g, step.cost).raw != next.dist[k]) continue;
      next.mark[k] = REPLAYED;
      next.came_from[k] = dir_of(s);
      queue_.push(next.dist[k], state_of(step.state.node, step.state.dir));
    }
  }
  return std::nullopt;
}

std::optional<FoundPath> LegSearch::run(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                        std::uint32_t goal, const TravelBound* bound, NodeReached reached) {
  const std::size_t states = graph.node_count() * STATES_PER_NODE;
  // A lattice beyond the search's index range is searched no further.
  if (states > MAX_STATES) return std::nullopt;
  // Scratch left by any earlier search serves: nodes stamped with another
  // pass read as untouched.
  reserve_nodes(graph.node_count());
  reached_ = 0;
  // Told for this run only: a later run may be on another router.
  struct Told {
    NodeReached& hook;
    ~Told() { hook = {}; }
  } told{reached_hook_};
  reached_hook_ = reached;
  begin_pass();
  if (bound == nullptr) return plain_search(graph, start, dir, goal);
  const TravelBound::Target target = bound->target(graph, goal);
  const bool stops = reached.stop != nullptr;
  const bool measured = target.goal_cost != nullptr;
  const std::optional<Cost> cheapest =
      stops ? (measured ? settle_within_cheapest<true, true>(graph, start, dir, goal, *bound, target)
                        : settle_within_cheapest<true, false>(graph, start, dir, goal, *bound, target))
            : (measured ? settle_within_cheapest<false, true>(graph, start, dir, goal, *bound, target)
                        : settle_within_cheapest<false, false>(graph, start, dir, goal, *bound, target));
  if (!cheapest || stopped()) return std::nullopt;
  // Where sums stop at the top of the range, exact sums no longer tell the
  // cheapest paths: search plainly.
  if (cheapest->raw == std::numeric_limits<std::int64_t>::max()) {
    begin_pass();
    return plain_search(graph, start, dir, goal);
  }
  mark_cheapest_paths(graph, goal, *cheapest);
  std::optional<FoundPath> path = replay(graph, start, dir, goal);
  // The goal lies on the marked paths; should the replay miss it all the
  // same, the plain search still answers.
  if (!path) {
    begin_pass();
    path = plain_search(graph, start, dir, goal);
  }
  return path;
}

}  // namespace quernel::router
