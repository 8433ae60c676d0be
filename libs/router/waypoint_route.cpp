/*
 * Routes a wire through an ordered list of waypoints leg by leg, tagging each output point with
 * the leg it belongs to. Each leg first tries a bare straight segment, taken when the endpoints
 * share exactly one coordinate and the segment is neither blocked nor hugging a block; otherwise
 * it runs `route_leg`. A leg's arrival direction becomes the next leg's heading.
 * `RouteRequest::route` bumps each finished leg's wire cost into the router unless `no_bump` is
 * set. `route_fixed_legs` routes the start through the waypoints once, and `route_to_head` adds
 * only the final leg to a head.
 */
#include "router/waypoint_route.h"

#include "base/assert.h"

namespace quernel::router {

namespace {

Point position_of(const WaypointPositions& positions, std::uint64_t id) {
  const auto it = positions.find(id);
  // An id missing from `positions` fails the assertion.
  QUERNEL_ASSERT(it != positions.end(), "waypoint {} has a position", id);
  return it->second;
}

LegPath solve(ClosedRouter& router, Point from, Point to, Direction heading) {
  return route_leg_preferring_straight(router, from.x.value, from.y.value, to.x.value, to.y.value, heading);
}

void append(std::vector<LegPoint>& out, const LegPath& leg, const Leg& which) {
  for (const Point& p : leg.points) out.push_back(LegPoint{which, p});
}

}  // namespace

LegPath route_leg_preferring_straight(ClosedRouter& router, std::int32_t x1, std::int32_t y1,
                                      std::int32_t x2, std::int32_t y2, Direction heading) {
  // True only when exactly one coordinate matches: (3,4) to (3,9) is straight, while identical
  // points are not and go to `route_leg`.
  const bool straight = (x1 == x2) != (y1 == y2);
  if (straight && !router.is_wire_blocked(x1, y1, x2, y2) && !router.wire_hugs_block(x1, y1, x2, y2)) {
    // For (3,4) to (3,9), x is unchanged and y grows, giving Down.
    const Direction arrival = x2 > x1   ? Direction::Right
                              : x2 < x1 ? Direction::Left
                              : y2 > y1 ? Direction::Down
                                        : Direction::Up;
    return LegPath{{point(x1, y1), point(x2, y2)}, arrival};
  }
  return router.route_leg(x1, y1, x2, y2, heading);
}

std::vector<LegPoint> RouteRequest::route(ClosedRouter& router) const {
  std::vector<LegPoint> out;
  const auto leg = [&](Point from, Point to, Direction heading, const Leg& which) {
    LegPath path = solve(router, from, to, heading);
    // The bump comes before the next leg is solved, so later legs are priced against the wire just
    // laid.
    if (!no_bump) router.bump_leg(path.points, WIRE_COST);
    append(out, path, which);
    return path.arrival;
  };
  if (ids.empty()) {
    // Without waypoints, a single leg runs from start to end with no heading.
    leg(start, end, Direction::None, LegDirect{});
    return out;
  }
  Direction heading = leg(start, position_of(positions, ids.front()), Direction::None, LegInto{ids.front()});
  for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
    heading = leg(position_of(positions, ids[i]), position_of(positions, ids[i + 1]), heading,
                  LegBetween{ids[i], ids[i + 1]});
  }
  leg(position_of(positions, ids.back()), end, heading, LegOut{ids.back()});
  return out;
}

FixedLegs route_fixed_legs(ClosedRouter& router, const WaypointPositions& positions, std::int32_t start_x,
                           std::int32_t start_y, std::span<const std::uint64_t> ids) {
  FixedLegs fixed;
  fixed.tail = point(start_x, start_y);
  // With no waypoints the tail stays at the start and `last` stays unset, so `route_to_head`
  // routes one direct leg.
  if (ids.empty()) return fixed;
  LegPath first = solve(router, fixed.tail, position_of(positions, ids.front()), Direction::None);
  append(fixed.points, first, LegInto{ids.front()});
  fixed.heading = first.arrival;
  for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
    LegPath next = solve(router, position_of(positions, ids[i]), position_of(positions, ids[i + 1]), fixed.heading);
    append(fixed.points, next, LegBetween{ids[i], ids[i + 1]});
    fixed.heading = next.arrival;
  }
  fixed.last = ids.back();
  // The head leg starts from the last waypoint.
  fixed.tail = position_of(positions, ids.back());
  return fixed;
}

std::vector<LegPoint> route_to_head(ClosedRouter& router, const FixedLegs& fixed, std::int32_t head_x,
                                    std::int32_t head_y) {
  std::vector<LegPoint> out = fixed.points;
  const LegPath head = solve(router, fixed.tail, point(head_x, head_y), fixed.heading);
  // `last` is set only when there were waypoints.
  if (fixed.last) {
    append(out, head, LegOut{*fixed.last});
  } else {
    append(out, head, LegDirect{});
  }
  return out;
}

}  // namespace quernel::router
