#pragma once
// The leg search: cheapest paths over (node, arrival direction) states.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "router/cost.h"
#include "router/direction.h"
#include "router/lattice_graph.h"
#include "router/monotone_queue.h"
#include "router/search_step.h"
#include "router/travel_bound.h"
#include "router/unit_queue.h"
#include "router/zeroed_array.h"

namespace quernel::router {

// Told of each node a search reaches, the first time in each pass and
// before the weight of any edge at that node is read: a router whose
// weights are not all laid yet lays those the node's edges need. Once
// `stop` (when given) reads true, the search gives up without an answer: a
// router that learns from a node reached that the search is of no use to
// it (a window's search that left the window) spares the rest.
struct NodeReached {
  void* context = nullptr;
  void (*call)(void* context, std::uint32_t node) = nullptr;
  const bool* stop = nullptr;
};

struct FoundPath {
  std::vector<std::uint32_t> nodes;  // start first, goal last, one per lattice node passed
  Direction arrival = Direction::None;
  Cost cost;
};

// Dijkstra's search with scratch kept between runs: the arrays are sized to
// the graph once, and a run touches only the states it explores. A search
// that ends leaves its scratch to the next one made on the same thread, so
// a fresh router pays only for the nodes its searches reach, never for
// clearing state sized to its whole lattice.
//
// Ties go to the state pushed first; a state is relaxed only on a strictly
// lower cost and settled once; the goal is tested when a state is popped,
// whatever its direction. The same graph and query always give the same
// path.
//
// Given a bound of the remaining cost (`TravelBound`), a run first settles,
// steered by the bound, every state whose cost plus bound stays within the
// cheapest cost C, which fixes the cost of each. The states on cheapest
// paths are then found by walking back from the goal over the steps whose
// costs add up exactly, and the search above is replayed over those states
// alone. Which of two such states the plain search takes first depends only
// on the cheapest paths leading to them, so the replay returns the path the
// search gives without a bound.
class LegSearch {
 public:
  LegSearch() = default;
  LegSearch(const LegSearch&) = default;
  LegSearch(LegSearch&&) noexcept = default;
  LegSearch& operator=(const LegSearch&) = default;
  LegSearch& operator=(LegSearch&&) noexcept = default;
  // Leaves the scratch to the next search on this thread.
  ~LegSearch();
  // The same now: a search kept idle (in a router a thread keeps) lends
  // its memory to the searches until it searches again.
  void leave_scratch();

  // None when the goal cannot be reached, or when told to stop.
  std::optional<FoundPath> run(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                               std::uint32_t goal, const TravelBound* bound, NodeReached reached = {});

  // States the last run reached, over all its passes: a measure of its work.
  std::size_t states_reached() const { return reached_; }

  // Frees the scratch this thread keeps for searches to come; the next
  // search then starts from freshly cleared state.
  static void drop_kept_scratch();

 private:
  // What a pass knows of one node's five states (four arrival directions and
  // None), with the bound's direction-free part for the node: one cache line.
  struct alignas(64) NodeScratch {
    std::uint32_t pass = 0;            // the pass that last touched it; any other: untouched
    std::array<std::uint8_t, 5> mark;  // per state, see the marks in search.cpp
    std::uint8_t signs;                // with `travel`: where the goal lies, as a `sign_code`
    // Per state reached by the plain search or the replay, the direction of
    // the state it was reached from, on the neighbour behind it.
    std::array<Direction, 5> came_from;
    std::int64_t travel;               // the bound's direction-free part, or UNKNOWN
    std::array<std::int64_t, 5> dist;  // per state, its cost so far
  };
  static_assert(sizeof(NodeScratch) == 64);

  // What a search leaves to the next: the nodes with the pass that stamps
  // them, and the buffers of the queues.
  struct Scratch {
    ZeroedArray<NodeScratch> nodes;
    std::uint32_t pass = 0;
    std::vector<std::uint32_t> stack;
    MonotoneQueue queue;
    UnitQueue units;
    std::vector<std::pair<std::uint32_t, std::int64_t>> reversals;
    std::vector<std::pair<std::uint32_t, std::int64_t>> taken;
  };
  // This thread's kept scratch; null once the thread has destroyed it.
  static std::vector<Scratch>* kept_scratch();
  // Scratch for at least `node_count` nodes, taken over from an earlier
  // search where one is kept (this search's own kept in its place).
  void reserve_nodes(std::size_t node_count);
  // This search's scratch, leaving it none; and scratch put in its place.
  Scratch take_out();
  void put_in(Scratch&& scratch);
  // Keeps scratch on the thread's list, which holds the largest few.
  static void keep(Scratch&& scratch);

  void begin_pass();
  // The node's scratch, made current for this pass.
  NodeScratch& touch(std::uint32_t node) {
    NodeScratch& n = nodes_[node];
    if (n.pass != pass_) {
      n.pass = pass_;
      n.mark = {};
      n.travel = UNKNOWN;
      if (reached_hook_.call != nullptr) reached_hook_.call(reached_hook_.context, node);
    }
    return n;
  }
  static constexpr std::int64_t UNKNOWN = -1;

  // The bound's estimate, its direction-free part computed once per node and pass.
  static Cost estimate(const LatticeGraph& graph, const TravelBound& bound, const TravelBound::Target& target,
                       std::uint32_t node, NodeScratch& scratch, Direction dir);
  std::optional<FoundPath> plain_search(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                        std::uint32_t goal);
  // `Stops`: whether the run may be told to stop (the test stays out of
  // the loop of one that may not); `Goal`: whether `target` holds costs
  // measured to the goal (those it reads stay out of the loop otherwise).
  template <bool Stops, bool Goal>
  std::optional<Cost> settle_within_cheapest(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                             std::uint32_t goal, const TravelBound& bound,
                                             TravelBound::Target target);
  void mark_cheapest_paths(const LatticeGraph& graph, std::uint32_t goal, Cost cheapest);
  std::optional<FoundPath> replay(const LatticeGraph& graph, std::uint32_t start, Direction dir, std::uint32_t goal);
  FoundPath path_to(const LatticeGraph& graph, std::uint32_t first, std::uint32_t state) const;

  // All zero bytes: pass 0, untouched. Its pages are mapped as the
  // searches reach them, so a lattice's first search clears none of it.
  ZeroedArray<NodeScratch> nodes_;
  std::uint32_t pass_ = 0;
  std::vector<std::uint32_t> stack_;  // the walk back over cheapest paths
  MonotoneQueue queue_;  // the plain search and the replay, by (cost, push order)
  UnitQueue units_;      // the search steered by the bound
  // States whose step back it has put off, with the least cost plus bound
  // that step can reach.
  std::vector<std::pair<std::uint32_t, std::int64_t>> reversals_;
  std::vector<std::pair<std::uint32_t, std::int64_t>> taken_;  // those it takes up now
  std::size_t reached_ = 0;
  NodeReached reached_hook_;  // the present run's
  bool stopped() const { return reached_hook_.stop != nullptr && *reached_hook_.stop; }
};

}  // namespace quernel::router
