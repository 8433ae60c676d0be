#pragma once
// A built lattice that answers leg searches and straight-leg tests and takes
// wire costs. A plain value; one per scope whose wires are solved.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "router/build_scratch.h"
#include "router/cost.h"
#include "router/deferred_legs.h"
#include "router/direction.h"
#include "router/fingerprint.h"
#include "router/leg_path.h"
#include "router/point.h"
#include "router/router_ng.h"
#include "router/search.h"
#include "router/travel_bound.h"

namespace quernel::router {

class ClosedRouter {
 public:
  explicit ClosedRouter(RouterNG router) : router_(std::move(router)) {}

  // The cheapest orthogonal leg from (xa, ya) to (xb, yb), entered in `dir`:
  // one point per lattice node passed. When an end is not a lattice node or
  // no path joins them, the L path (xa, ya), (xb, ya), (xb, yb).
  LegPath route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir);
  // The same answer for a leg whose search may cross much of the lattice:
  // the search is first handed the turn-free cheapest costs to the goal
  // (one pass over the lattice), which keep it near the cheapest paths
  // where the lattice's costs far exceed its cells.
  LegPath route_far_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir);

  // Leaves the search's scratch to the thread's next searches, for a router
  // kept idle; its next search takes scratch as a new router's does.
  void leave_search_scratch() { search_.leave_scratch(); }
  // Trades searches with `other`, scratch and all: a router whose legs
  // alternate with another's searches lends it its own scratch.
  void trade_search(LegSearch& other) { std::swap(search_, other); }

  // Adds `cost` to every lattice edge along the axis-parallel segment, walking
  // from the first end towards the second. Nothing happens when an end is not
  // a node or the segment has no length; the walk stops where the line ends.
  // Each call adds once more. A diagonal segment adds nothing.
  void add_wire_cost(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Cost cost);

  // `add_wire_cost` on every pair of consecutive points.
  void bump_leg(std::span<const Point> points, Cost cost);
  // The same, laid only when first needed: when a search reaches a row or
  // column one of the leg's segments runs along, or when every weight is
  // read (landmarks measured, `fingerprint`). Searches answer exactly as
  // after `bump_leg`. For weighing many wires of which searches read few.
  void defer_leg(std::span<const Point> points, Cost cost);

  // Whether a block stands across the segment: closed bounds across it, open
  // along it. A horizontal segment is one with ya == yb (a point included);
  // every other segment is taken as vertical at xa.
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const;

  // Whether the segment runs along a block: `Block::hugs_wire` with
  // tolerance 1 for some block.
  bool wire_hugs_block(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const;

  Fingerprint fingerprint() const;

  // Weights of deferred legs not laid yet are left out.
  const RouterNG& lattice() const { return router_; }
  // States the last leg search reached.
  std::size_t states_reached() const { return search_.states_reached(); }

 private:
  friend struct RouterNGBuilder;  // rebuilds routers in place

  RouterNG router_;
  DeferredLegs deferred_;
  std::vector<std::uint8_t> deferred_ready_;  // per node: its lines' deferred legs laid
  bool deferred_added_ = false;               // legs deferred since `deferred_ready_` was cleared
  BuildScratch build_scratch_;  // for a rebuild in place on a thread that has let its own go
  LegSearch search_;
  // The bound for the next search, or none while some weight is negative.
  const TravelBound* search_bound();
  LegPath search_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir, bool far);

  void drop_bound();
  // Lays every deferred leg, and forgets them.
  void lay_deferred();
  void forget_deferred();
  // Lays the deferred legs the node's edges need, once per node.
  static void lay_deferred_at(void* router, std::uint32_t node);
  // Adds `cost` along the edges from `start` towards `d` until `goal` or
  // the line's end.
  void raise_along(std::uint32_t start, Direction d, std::uint32_t goal, Cost cost);

  // Search work, in states per lattice node, after which the landmarks are
  // first measured: about what measuring them costs.
  static constexpr std::uint64_t MEASURE_AFTER = 2;
  static constexpr std::uint64_t MEASURE_AFTER_LIMIT = std::uint64_t{1} << 40;

  // The search bound starts as distance and bends alone. Landmarks cost a
  // few whole-lattice passes to measure: they are measured once the
  // searches on this router have done as much work, so a router that serves
  // a handful of legs never pays for them, and again, while wire costs keep
  // being laid, after twice as much work each time. Wire costs only raise
  // weights, which keeps the bound valid; a negative cost drops it.
  std::optional<TravelBound> bound_;
  std::uint64_t search_work_ = 0;  // states reached by searches since the landmarks were measured
  std::uint64_t measure_after_ = MEASURE_AFTER;  // the work, per node, before they are measured next
  bool weights_raised_ = false;    // a wire cost was laid since they were measured
  bool weights_checked_ = false;   // whether `negative_weights_` is up to date
  bool negative_weights_ = false;  // some weight is negative: search without a bound
};

}  // namespace quernel::router
