#pragma once
// The leg search in its plainest form, for tests to hold the router's
// search against: cheapest paths over (node, arrival direction) states with
// a binary heap on (cost, push order), no bound, no kept scratch. Ties go to
// the state pushed first; a state is relaxed only on a strictly lower cost
// and settled once; the goal is tested when a state is popped.

#include <cstdint>
#include <optional>
#include <vector>

#include "router/cost.h"
#include "router/direction.h"
#include "router/lattice_graph.h"

namespace quernel::router::testing {

struct ReferencePath {
  std::vector<std::uint32_t> nodes;  // start first, goal last
  Direction arrival = Direction::None;
  Cost cost;
};

// None when the goal cannot be reached.
std::optional<ReferencePath> reference_search(const LatticeGraph& g, std::uint32_t start, Direction dir,
                                              std::uint32_t goal);

}  // namespace quernel::router::testing
