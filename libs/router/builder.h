#pragma once
// Gathering a routing problem: obstacle blocks, channel seeds and extra
// lattice points, turned into a ready router by `build_closed`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "router/block.h"
#include "router/channel.h"
#include "router/channel_lines.h"
#include "router/closed_router.h"
#include "router/cost.h"
#include "router/lattice_sweep.h"
#include "router/point.h"

namespace quernel::router {

// The moat rings every block receives: the innermost (2 cells out) costs just
// under 0.2 per cell, the four outer ones (3 to 6 cells out) just under 0.1.
inline constexpr Cost INNER_MOAT_COST{3355443};
inline constexpr Cost OUTER_MOAT_COST{1677721};
inline constexpr std::int32_t MOAT_RINGS = 5;
// How far out of a block's sides its outermost moat ring lies, in cells:
// nothing the block seeds lies farther.
inline constexpr std::int32_t MOAT_REACH = MOAT_RINGS + 1;

// The line of the moat ring `margin` (0 innermost) beyond a block's edge at
// `edge`: `margin` + 2 cells before it (`before`: a left or top edge) or
// after it, stopping at the 32-bit limits.
std::int32_t moat_line(std::int32_t edge, std::int32_t margin, bool before);
// What a cell of the ring `margin` costs, as `moat_seeds` seeds it.
constexpr Cost moat_cost(std::int32_t margin) { return margin == 0 ? INNER_MOAT_COST : OUTER_MOAT_COST; }

// The eight seeds of one moat ring `margin` + 2 cells outside the block: a
// vertical channel at each end of the left and right sides and a
// horizontal one at each end of the top and bottom.
std::array<ChannelSeed, 8> moat_ring(const Block& b, std::int32_t margin, Cost cost);
// Every ring's seeds, innermost first: what `add_block` seeds for the block.
std::array<ChannelSeed, 8 * MOAT_RINGS> moat_seeds(const Block& b);

struct RouterNGBuilder {
  std::vector<Block> blocks;       // in the order added
  std::vector<ChannelSeed> seeds;  // applied in this order; callers may append
  std::vector<Point> points;       // extra lattice points; callers may append
  // Past this many nodes the router is built without a lattice, and every
  // leg takes the search's fallback.
  std::size_t node_budget = LATTICE_NODE_BUDGET;

  // An obstacle from two opposite corners in cells, in any order, with its
  // five moat rings.
  void add_block(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb);
  // The same from world pixels: each value becomes round(v / 15) cells,
  // halves away from zero, saturating; NaN gives 0.
  void add_block(float xa, float ya, float xb, float yb);
  // The block alone, without its moat rings' seeds: for a lattice that
  // seeds the rings of its blocks itself (`LatticeBase`'s moated blocks).
  void add_bare_block(float xa, float ya, float xb, float yb);

  // The seeds of one moat ring (`moat_ring`) of the block with these corners.
  void add_routing_moat(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                        std::int32_t margin, Cost cost);

  // Seeds every channel, gives each extra point a zero-cost cross of
  // channels, and rebuilds the lattice once.
  ClosedRouter build_closed() &&;
  // The same into an existing router, in place of its lattice and wire
  // costs, reusing its memory: for a host that builds a router per frame.
  // The router then answers exactly as one `build_closed` gives. The
  // builder is left the router's old lists, emptied, to fill again.
  void rebuild_closed(ClosedRouter& router) &&;
  // Both the same over channels merged already, as seeding the lists'
  // seeds and points would merge them: `merge` writes them into the
  // build's working memory (lines ascending, each with at least one
  // piece), and the seeds and points are not read. For a caller that keeps
  // most lines' pieces from an earlier build.
  using MergeLines = std::function<void(ChannelLines& rows, ChannelLines& cols)>;
  ClosedRouter build_closed_over(const MergeLines& merge) &&;
  void rebuild_closed_over(ClosedRouter& router, const MergeLines& merge) &&;
  // Takes the lists of a router about to be rebuilt from this builder, in
  // place of its own, emptied: they are filled in memory the router has
  // touched already. The router answers nothing until it is rebuilt.
  void fill_in_lists_of(ClosedRouter& router);

 private:
  ClosedRouter build_over(const MergeLines* merge) &&;
  void rebuild_over(ClosedRouter& router, const MergeLines* merge) &&;
};

}  // namespace quernel::router
