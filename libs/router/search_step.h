#pragma once
// One step of the leg search: states of (node, arrival direction) and what
// moving along an edge from one costs, so that every bend and every
// reversal is priced.

#include <algorithm>
#include <array>
#include <cstdint>

#include "router/cost.h"
#include "router/direction.h"
#include "router/lattice_graph.h"

namespace quernel::router {

// A bend costs as much as 25 cells of plain channel; doubling back 2500.
inline constexpr Cost TURN_COST{419430400};
inline constexpr Cost REVERSAL_COST{41943040000};

// A node with the direction of the step that reached it (for the start, the
// direction the caller gives).
struct SearchState {
  std::uint32_t node = 0;
  Direction dir = Direction::None;
  friend constexpr bool operator==(const SearchState&, const SearchState&) = default;
};

struct Successor {
  SearchState state;
  Cost cost;
};

// At most one successor per edge slot, without allocating.
struct Successors {
  std::array<Successor, 4> items;
  std::size_t count = 0;
  const Successor* begin() const { return items.data(); }
  const Successor* end() const { return items.data() + count; }
};

// The steps out of `node` entered in `dir`, in the order down, right, up,
// left. A step along an edge of L cells and weight w costs w * L + L * 1.0,
// plus 25.0 for a bend, or 2500.0 for a reversal plus the larger weight of
// the channel crossing the node at a right angle. Sums saturate.
inline Successors successors(const LatticeGraph& graph, std::uint32_t node, Direction dir) {
  constexpr std::array<Direction, 4> step_order{Direction::Down, Direction::Right, Direction::Up, Direction::Left};
  const auto& slot = graph.slots[node];
  Successors out;
  for (const Direction m : step_order) {
    const std::uint32_t e = slot[static_cast<std::size_t>(index_of(m))];
    if (e == NO_EDGE) continue;
    const LatticeEdge& edge = graph.edges[e];
    Cost turn{0};
    Cost extra{0};
    if (dir != Direction::None && m != dir) {
      if (m != opposite(dir)) {
        turn = TURN_COST;
      } else {
        // Doubling back also pays for the channel crossing here at a right angle.
        turn = REVERSAL_COST;
        const auto across = [&](Direction a, Direction b) {
          const std::uint32_t ea = slot[static_cast<std::size_t>(index_of(a))];
          const std::uint32_t eb = slot[static_cast<std::size_t>(index_of(b))];
          return ea != NO_EDGE && eb != NO_EDGE ? std::max(graph.edges[ea].weight, graph.edges[eb].weight) : Cost{0};
        };
        extra = is_vertical(m) ? across(Direction::Right, Direction::Left) : across(Direction::Down, Direction::Up);
      }
    }
    Cost cost = weighted_cells(edge.weight, edge.cells);
    cost = saturating_add(cost, turn);
    cost = saturating_add(cost, extra);
    cost = saturating_add(cost, edge.plain_cost);
    out.items[out.count++] = Successor{SearchState{edge.a == node ? edge.b : edge.a, m}, cost};
  }
  return out;
}

// The fewest bends any orthogonal path entered in `dir` needs to travel
// (dx, dy) in the open plane, a reversal counting as two.
int min_turns(Direction dir, std::int64_t dx, std::int64_t dy);

}  // namespace quernel::router
