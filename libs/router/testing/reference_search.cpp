/*
 * Runs a textbook Dijkstra over (node, arrival direction) states, with five slots per node indexed
 * by index_of for best known cost, settled flag and predecessor. States come off the heap cheapest
 * first, and the path is rebuilt through the predecessors once the goal is popped.
 */
#include "router/testing/reference_search.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <tuple>
#include <utility>

#include "router/search_step.h"

namespace quernel::router::testing {

std::optional<ReferencePath> reference_search(const LatticeGraph& g, std::uint32_t start, Direction dir,
                                              std::uint32_t goal) {
  using Entry = std::tuple<std::int64_t, std::uint64_t, std::uint32_t, Direction>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
  // A slot holding -1 has no cost known yet, which is why the relaxation test checks known >= 0.
  std::vector<std::array<std::int64_t, 5>> dist(g.node_count());
  std::vector<std::array<bool, 5>> done(g.node_count());
  std::vector<std::array<std::pair<std::uint32_t, Direction>, 5>> pred(g.node_count());
  for (auto& d : dist) d.fill(-1);
  for (auto& d : done) d.fill(false);
  std::uint64_t order = 0;
  dist[start][index_of(dir)] = 0;
  // UINT32_MAX as the start's predecessor is the sentinel where the path walk below stops.
  pred[start][index_of(dir)] = {UINT32_MAX, Direction::None};
  // The tuple compares lexicographically, and each entry has a unique push order, so equal costs
  // pop in push order and node or direction never decide.
  heap.emplace(0, order++, start, dir);
  while (!heap.empty()) {
    const auto [c, o, n, d] = heap.top();
    heap.pop();
    // A state can be pushed again each time its cost drops; only its first pop counts and later
    // stale copies are skipped.
    if (done[n][index_of(d)]) continue;
    done[n][index_of(d)] = true;
    if (n == goal) {
      ReferencePath r{{}, d, Cost{c}};
      // Walks predecessors back from the goal, keeping nodes only; a start equal to the goal gives
      // just [start] at cost 0.
      for (std::pair<std::uint32_t, Direction> at{n, d}; at.first != UINT32_MAX; at = pred[at.first][index_of(at.second)]) {
        r.nodes.push_back(at.first);
      }
      std::reverse(r.nodes.begin(), r.nodes.end());
      return r;
    }
    for (const Successor& s : successors(g, n, d)) {
      // The saturating sum stops at the top of the range instead of overflowing.
      const std::int64_t next = saturating_add(Cost{c}, s.cost).raw;
      auto& known = dist[s.state.node][index_of(s.state.dir)];
      if (done[s.state.node][index_of(s.state.dir)] || (known >= 0 && next >= known)) continue;
      known = next;
      pred[s.state.node][index_of(s.state.dir)] = {n, d};
      heap.emplace(next, order++, s.state.node, s.state.dir);
    }
  }
  return std::nullopt;
}

}  // namespace quernel::router::testing
