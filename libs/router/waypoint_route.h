#pragma once
// Routing a wire through an ordered list of waypoints, leg by leg, and the
// route tool's cached preview (fixed legs plus a head leg per frame).

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "router/closed_router.h"
#include "router/direction.h"
#include "router/point.h"

namespace quernel::router {

// Which leg of a route a point belongs to.
struct LegInto {  // from the start to the first waypoint
  std::uint64_t id = 0;
  friend constexpr bool operator==(const LegInto&, const LegInto&) = default;
};
struct LegBetween {  // from one waypoint to the next
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  friend constexpr bool operator==(const LegBetween&, const LegBetween&) = default;
};
struct LegOut {  // from the last waypoint to the end
  std::uint64_t id = 0;
  friend constexpr bool operator==(const LegOut&, const LegOut&) = default;
};
struct LegDirect {  // the single leg of a route without waypoints
  friend constexpr bool operator==(const LegDirect&, const LegDirect&) = default;
};
using Leg = std::variant<LegInto, LegBetween, LegOut, LegDirect>;

// Every leg lists all its points, its first included, so the point where two
// legs meet stands twice in a row under different legs.
struct LegPoint {
  Leg leg;
  Point point;
  friend bool operator==(const LegPoint&, const LegPoint&) = default;
};

using WaypointPositions = std::map<std::uint64_t, Point>;

// One wire to route. `ids` and `positions` are borrowed for the call and
// built from the same waypoint list: every id has a position.
struct RouteRequest {
  std::span<const std::uint64_t> ids;
  const WaypointPositions& positions;
  Point start;
  Point end;
  bool no_bump = false;  // true leaves the router's wire costs untouched

  // Solves start -> waypoints -> end leg by leg, carrying the heading; unless
  // `no_bump`, each leg is costed into the router (10.0 per cell) before the
  // next one is solved.
  std::vector<LegPoint> route(ClosedRouter& router) const;
};

// A straight leg that no block stands across or runs along is taken as its
// two ends; every other leg (zero-length, diagonal, blocked, hugging) is the
// router's leg search, fallback included.
LegPath route_leg_preferring_straight(ClosedRouter& router, std::int32_t x1, std::int32_t y1,
                                      std::int32_t x2, std::int32_t y2, Direction heading);

// The route tool's cache: the legs through the waypoints placed so far.
struct FixedLegs {
  std::optional<std::uint64_t> last;  // the last waypoint placed
  std::vector<LegPoint> points;
  Point tail;                          // where the next leg starts
  Direction heading = Direction::None;  // how the last fixed leg arrived at `tail`
};

// Solves the fixed legs once; costs nothing into the router.
FixedLegs route_fixed_legs(ClosedRouter& router, const WaypointPositions& positions, std::int32_t start_x,
                           std::int32_t start_y, std::span<const std::uint64_t> ids);

// One frame: the fixed legs followed by the leg from their tail to the head.
// Costs nothing into the router and leaves `fixed` as it was.
std::vector<LegPoint> route_to_head(ClosedRouter& router, const FixedLegs& fixed, std::int32_t head_x,
                                    std::int32_t head_y);

}  // namespace quernel::router
