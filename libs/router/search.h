#pragma once
// The leg search: cheapest paths over (node, arrival direction) states.

#include <cstdint>
#include <optional>
#include <vector>

#include "router/cost.h"
#include "router/direction.h"
#include "router/lattice_graph.h"
#include "router/monotone_queue.h"
#include "router/search_step.h"
#include "router/travel_bound.h"

namespace quernel::router {

struct FoundPath {
  std::vector<std::uint32_t> nodes;  // start first, goal last, one per lattice node passed
  Direction arrival = Direction::None;
  Cost cost;
};

// Dijkstra's search with scratch kept between runs: the arrays are sized to
// the graph once, and a run touches only the states it explores.
//
// Ties go to the state pushed first; a state is relaxed only on a strictly
// lower cost and settled once; the goal is tested when a state is popped,
// whatever its direction. The same graph and query always give the same
// path.
//
// Given a bound of the remaining cost (`TravelBound`), a run first finds the
// cheapest cost C steered by the bound, then runs the search above over
// only the states whose cost plus bound stays within C. No state of a
// cheapest path is left out and the states left out never win a tie, so the
// path is the one the search gives without a bound.
class LegSearch {
 public:
  // None when the goal cannot be reached.
  std::optional<FoundPath> run(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                               std::uint32_t goal, const TravelBound* bound);

  // States the last run reached, over all its passes: a measure of its work.
  std::size_t states_reached() const { return reached_; }

 private:
  struct Scratch {
    std::int64_t dist;
    std::uint32_t pred;
    std::uint32_t stamp;  // < base_: untouched; base_: open; base_ + 1: settled
  };

  void begin_pass();
  // The bound's estimate, its direction-free part computed once per node and run.
  Cost estimate(const LatticeGraph& graph, const TravelBound& bound, const TravelBound::Target& target,
                std::uint32_t node, Direction dir);
  std::optional<Cost> cheapest_cost(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                    std::uint32_t goal, const TravelBound& bound);
  std::optional<FoundPath> cheapest_path(const LatticeGraph& graph, std::uint32_t start, Direction dir,
                                         std::uint32_t goal, const TravelBound* bound, Cost limit);

  struct Travel {
    std::int64_t cost;
    std::uint32_t run;  // the run that computed it
  };

  std::vector<Scratch> scratch_;
  std::uint32_t base_ = 0;
  std::vector<Travel> travel_;  // per node
  std::uint32_t run_ = 0;
  MonotoneQueue queue_;
  std::size_t reached_ = 0;
};

}  // namespace quernel::router
