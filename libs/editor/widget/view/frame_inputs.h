#pragma once
// What a route-tool frame builds its router from, kept in the presentation
// between frames: the scope's wires and their lattice points for one
// document and scope, and the last weighted router with the points it was
// built for and the drawn edges that weighed on it. A frame asked with the
// same inputs gets that router again; one with other points builds again on
// the kept lattice.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "doc/id.h"
#include "doc/rev.h"
#include "editor/presentation/route.h"
#include "router/builder.h"
#include "router/channel.h"
#include "router/closed_router.h"
#include "router/point.h"
#include "router/waypoint_route.h"

namespace quernel::editor::presentation {

struct FrameInputs {
  // The route tool's inputs for one document and scope.
  struct Tool {
    doc::DocStamp stamp;
    doc::BlockId scope;
    std::vector<doc::RouteId> routes;    // the scope's wires, ascending
    std::vector<router::Point> lattice;  // `ScopeView::wire_lattice_points`
    struct Weighted {
      std::vector<router::Point> points;  // the frame's own points
      std::vector<router::ChannelSeed> seeds;  // and seeds
      // Each wire's drawn edges as they weighed, wire by wire in `routes`
      // order; NO_GEOMETRY for a wire with none.
      std::vector<std::uint32_t> counts;
      std::vector<RouteEdge> edges;
      std::shared_ptr<router::ClosedRouter> router;
    };
    std::optional<Weighted> weighted;
  };
  std::optional<Tool> tool;
  // A route-tool router no frame holds any more, whose memory the next
  // build reuses.
  std::shared_ptr<router::ClosedRouter> spare;
  static constexpr std::uint32_t NO_GEOMETRY = UINT32_MAX;
};

}  // namespace quernel::editor::presentation

namespace quernel::editor::widget {

struct ScopeView;

// A route-tool frame's router, shared with the frames after it: it searches
// and reads but takes no weight, so every frame with the same inputs finds
// it weighted as a fresh build. A search leaves no mark on the paths of the
// next (the leg search returns the path of a search without a bound,
// whatever bound the router has measured). One thread at a time, like the
// presentation it comes from.
class ScratchRouter {
 public:
  explicit ScratchRouter(std::shared_ptr<router::ClosedRouter> router) : router_(std::move(router)) {}

  router::LegPath route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                            router::Direction dir) {
    return router_->route_leg(xa, ya, xb, yb, dir);
  }
  bool is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    return router_->is_wire_blocked(xa, ya, xb, yb);
  }
  bool wire_hugs_block(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) const {
    return router_->wire_hugs_block(xa, ya, xb, yb);
  }
  // The route tool's legs through the waypoints placed, and a frame's leg
  // on from them to the head (router/waypoint_route.h); neither weighs.
  router::FixedLegs route_fixed_legs(const router::WaypointPositions& positions, std::int32_t start_x,
                                     std::int32_t start_y, std::span<const std::uint64_t> ids) {
    return router::route_fixed_legs(*router_, positions, start_x, start_y, ids);
  }
  std::vector<router::LegPoint> route_to_head(const router::FixedLegs& fixed, std::int32_t head_x,
                                              std::int32_t head_y) {
    return router::route_to_head(*router_, fixed, head_x, head_y);
  }
  router::Fingerprint fingerprint() const { return router_->fingerprint(); }
  const router::RouterNG& lattice() const { return router_->lattice(); }
  // A router of one's own, to weigh on.
  router::ClosedRouter copy() const { return *router_; }

 private:
  std::shared_ptr<router::ClosedRouter> router_;
};

// The route tool's router over the scope's wires, `points` and `seeds`,
// through the presentation's kept inputs: what `plain_scratch_closed_router`
// builds, bit for bit.
ScratchRouter cached_scratch_closed_router(const ScopeView& drawing, std::span<const router::Point> points,
                                           std::span<const router::ChannelSeed> seeds = {});

// The same built from nothing: the reference the kept inputs are tested
// against.
router::ClosedRouter plain_scratch_closed_router(const ScopeView& drawing, std::span<const router::Point> points,
                                                 std::span<const router::ChannelSeed> seeds = {});

}  // namespace quernel::editor::widget
