#pragma once
// The router's lattice: its blocks, the channels seeded around them, and the
// weighted graph the rebuild makes of those channels.

#include <cstdint>
#include <vector>

#include "router/axis_index.h"
#include "router/block.h"
#include "router/channel.h"
#include "router/lattice_graph.h"
#include "router/point.h"
#include "router/point_map.h"

namespace quernel::router {

// What the router was asked for.
struct Requests {
  std::vector<ChannelSeed> seeds;
  std::vector<Point> points;
};

struct RouterNG {
  std::vector<Block> blocks;
  LatticeGraph graph;
  Requests requests;
  PointIndexMap node_map;
  BlockAxisIndex axis_index;
  ChannelMap hchannels;
  ChannelMap vchannels;
  std::vector<Point> node_set;  // ascending: the points that become graph nodes
  bool dirty = true;            // the channel maps changed since the last rebuild

  // Grows a vertical channel along column x through (x, y) when that cell is
  // free, from the nearest block edge row above to the nearest below.
  void seed_vert_channel(std::int32_t x, std::int32_t y, Cost cost);
  // Grows a horizontal channel along row y through (x, y) when neither the
  // cell nor the one-cell ring of any block holds it, between the columns
  // just outside the nearest blocks on either side.
  void seed_horiz_channel(std::int32_t x, std::int32_t y, Cost cost);

  // Rebuilds the graph from the channels when they changed (see rebuild.cpp).
  void update();
};

}  // namespace quernel::router
