#pragma once
// The router's lattice: its blocks, the channels seeded around them, and the
// weighted graph the rebuild makes of those channels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "router/axis_index.h"
#include "router/block.h"
#include "router/channel.h"
#include "router/channel_lines.h"
#include "router/lattice_graph.h"
#include "router/lattice_sweep.h"
#include "router/node_lookup.h"
#include "router/point.h"

namespace quernel::router {

// What the router was asked for.
struct Requests {
  std::vector<ChannelSeed> seeds;
  std::vector<Point> points;
};

struct RouterNG {
  std::vector<Block> blocks;
  LatticeGraph graph;  // its points are the node set, ascending
  Requests requests;
  NodeLookup node_map;
  BlockAxisIndex axis_index;
  // The channel spans stored per line: as seeded until a rebuild, which
  // merges them into disjoint pieces. The graph's edges are those pieces cut
  // at every crossing. A build from a builder past the node budget leaves
  // them empty.
  ChannelMap hchannels;
  ChannelMap vchannels;
  bool dirty = true;  // the channel maps changed since the last rebuild
  // A rebuild whose lattice would hold more nodes leaves the graph empty.
  std::size_t node_budget = LATTICE_NODE_BUDGET;
  // Whether the last rebuild did. More points never make fewer nodes, so a
  // router over the same blocks and more points is past the budget too, and
  // answers every leg as this one does.
  bool over_budget = false;
  // Whether a weight may be negative: some piece the last rebuild swept
  // costs below 0, or a cost laid since then fell. Until then, every weight
  // is a piece's cost or that raised.
  bool negative_costs = false;
  bool weights_fell = false;

  // The lattice points, ascending.
  const std::vector<Point>& node_set() const { return graph.points; }
  // The node of a lattice point.
  std::optional<std::uint32_t> node_of(Point p) const { return node_map.find(graph.points, p); }

  // Grows a vertical channel along column x through (x, y) when that cell is
  // free, from the nearest block edge row above to the nearest below.
  void seed_vert_channel(std::int32_t x, std::int32_t y, Cost cost);
  // Grows a horizontal channel along row y through (x, y) when neither the
  // cell nor the one-cell ring of any block holds it, between the columns
  // just outside the nearest blocks on either side.
  void seed_horiz_channel(std::int32_t x, std::int32_t y, Cost cost);

  // Rebuilds the graph from the channels when they changed (see rebuild.cpp).
  void update();
  // The rebuild of channels that are merged already, as seeding them all at
  // once leaves them: the same lattice as storing them and calling `update`.
  void rebuild_merged(const ChannelLines& rows, const ChannelLines& cols, SweepScratch& scratch);

 private:
  void build_graph(const ChannelLines& rows, const ChannelLines& cols, SweepScratch& scratch);
};

}  // namespace quernel::router
