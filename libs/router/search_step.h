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

// Below these, lengths times weights and sums of a few costs stay far from
// the 64-bit limits: the step costs can skip the saturating checks.
inline constexpr std::int64_t CELLS_SMALL = std::int64_t{1} << 13;
inline constexpr std::int64_t COST_SMALL = std::int64_t{1} << 40;

// What the length of an edge costs at 1.0 per cell: exact, as 1.0 is a
// power of two and lengths fit 32 bits.
inline Cost length_cost(std::int64_t cells) { return Cost{cells * COST_ONE.raw}; }

// What a step along the edge in slot `d` of a node costs, turns aside.
inline Cost edge_cost(const LatticeNode& here, std::size_t d) {
  const std::int64_t cells = here.cells[d];
  return saturating_add(weighted_cells(here.weight[d], cells), length_cost(cells));
}

// What a step out of `node`, entered in `dir`, along its edge towards `m`
// costs. A step along an edge of L cells and weight w costs w * L + L * 1.0,
// plus 25.0 for a bend, or 2500.0 for a reversal plus the larger weight of
// the channel crossing the node at a right angle. Sums saturate.
inline Cost step_cost(const LatticeNode& here, Direction dir, Direction m) {
  Cost turn{0};
  Cost extra{0};
  if (dir != Direction::None && m != dir) {
    if (m != opposite(dir)) {
      turn = TURN_COST;
    } else {
      // Doubling back also pays for the channel crossing here at a right angle.
      turn = REVERSAL_COST;
      const auto across = [&](Direction a, Direction b) {
        const std::size_t sa = LatticeGraph::slot(a);
        const std::size_t sb = LatticeGraph::slot(b);
        return here.next[sa] != NO_NODE && here.next[sb] != NO_NODE ? std::max(here.weight[sa], here.weight[sb]) : Cost{0};
      };
      extra = is_vertical(m) ? across(Direction::Right, Direction::Left) : across(Direction::Down, Direction::Up);
    }
  }
  const std::size_t sm = LatticeGraph::slot(m);
  const std::int64_t cells = here.cells[sm];
  const std::int64_t w = here.weight[sm].raw;
  // The common case, where no sum can come near the limits.
  if (cells < CELLS_SMALL && w >= 0 && w < COST_SMALL && extra.raw >= 0 && extra.raw < COST_SMALL) {
    return Cost{w * cells + turn.raw + extra.raw + length_cost(cells).raw};
  }
  Cost cost = weighted_cells(here.weight[sm], cells);
  cost = saturating_add(cost, turn);
  cost = saturating_add(cost, extra);
  return saturating_add(cost, length_cost(cells));
}

// The directions of the steps out of a node, in the order they are offered.
inline constexpr std::array<Direction, 4> STEP_ORDER{Direction::Down, Direction::Right, Direction::Up, Direction::Left};

// The steps out of `node` entered in `dir`, in the order down, right, up,
// left, each priced by `step_cost`.
inline Successors successors(const LatticeGraph& graph, std::uint32_t node, Direction dir) {
  const LatticeNode& here = graph.nodes[node];
  Successors out;
  for (const Direction m : STEP_ORDER) {
    const std::uint32_t next = here.next[LatticeGraph::slot(m)];
    if (next == NO_NODE) continue;
    out.items[out.count++] = Successor{SearchState{next, m}, step_cost(here, dir, m)};
  }
  return out;
}

}  // namespace quernel::router
