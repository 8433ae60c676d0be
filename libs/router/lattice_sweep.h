#pragma once
// The rebuild's sweep: from the merged channels to the lattice graph in one
// pass across the columns, in ascending x.
//
// At each column where something happens, the rows whose pieces open there
// are counted in, every column piece there is queried for the rows open
// across it (its crossings, corners and contacts alike), and the rows whose
// pieces close there are counted out after the queries. The nodes of the
// column are then known in ascending y (the piece ends and the crossings),
// so they are numbered in point order as they come. Once all are known, each
// column piece joins its consecutive nodes, and each row joins a node to the
// last one it passed within the same piece. No crossing list, cut piece or
// lookup of a point is needed on the way.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "router/bit_tree.h"
#include "router/channel_lines.h"
#include "router/count_tree.h"
#include "router/lattice_graph.h"
#include "router/node_lookup.h"

namespace quernel::router {

// Working memory of the sweep, kept between builds.
struct SweepScratch {
  struct ColumnNode {
    std::int32_t y;
    std::uint32_t row;  // the row whose piece holds it, or NO_ROW
    bool crossing;      // a column piece crosses or touches that row piece here
  };
  std::vector<std::uint64_t> events;  // row piece ends, by column then row
  std::vector<std::uint32_t> column_start;  // counting them into columns
  std::vector<std::uint32_t> open;    // per row, its pieces open at the sweep column
  std::vector<std::uint32_t> row_of;  // per node, the row whose piece holds it, or NO_ROW
  std::vector<std::uint32_t> piece;   // per row, the piece being joined
  std::vector<std::uint32_t> last;    // per row, the node it last passed
  BitTree active;                     // the rows with an open piece
  CountTree counted;                  // the same, for counting them in a range
  std::vector<ColumnNode> ends;       // rows with a piece end at the column
  std::vector<ColumnNode> walk;       // column piece ends and crossings
  std::vector<ColumnNode> column;     // the column's nodes
  std::vector<ChannelSpan> joined;    // a column's pieces joined where they touch
};

// The most nodes a lattice is built with. Layouts where every vertical
// channel crosses every horizontal one (a staircase of blocks) grow it with
// the square of the blocks, about 25 nodes per block²; past this (about 400
// such blocks, well above any ordinary diagram) the lattice is left empty and
// every leg takes the search's fallback.
inline constexpr std::size_t LATTICE_NODE_BUDGET = 4'000'000;

struct SweepCounts {
  std::size_t crossings = 0;  // distinct crossing points
  std::size_t nodes = 0;      // the lattice's nodes, counted on past the budget
  bool over_budget = false;   // more nodes than the budget: the graph is left empty
};

// Rebuilds `graph` and `lookup` from the merged `rows` and `cols`, and adds
// the crossing search's counts to `ci_stats`. A lattice of more nodes than
// `node_budget` is only counted (see `tally_lattice`), and both are left
// empty.
SweepCounts sweep_lattice(const ChannelLines& rows, const ChannelLines& cols, LatticeGraph& graph, NodeLookup& lookup,
                          SweepScratch& scratch, std::size_t node_budget = LATTICE_NODE_BUDGET);

// What a sweep over the channels would find, without storing a node: the
// nodes, the distinct crossings, the column pieces queried and the open rows
// they meet (a row met by two pieces at their shared end counting twice).
struct LatticeTally {
  std::size_t nodes = 0;
  std::size_t crossings = 0;
  std::uint64_t scans = 0;
  std::uint64_t hits = 0;
};
// Counts what `sweep_lattice` builds, column by column, from how many open
// rows each column meets: its cost grows with the pieces, not with the
// crossings, so a lattice far past the budget is measured for its warning
// without walking every crossing. Adds nothing to `ci_stats`.
LatticeTally tally_lattice(const ChannelLines& rows, const ChannelLines& cols, SweepScratch& scratch);

}  // namespace quernel::router
