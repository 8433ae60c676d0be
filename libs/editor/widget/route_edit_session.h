#pragma once
// Editing a wire's stored corners by hand. When the grab starts, each
// cursor either holds a stored corner it lies on or inserts a new corner
// where it grabbed the wire (`Drawing::route_edit_session` makes the plan);
// on every later frame the plan is replayed against the cursors' current
// positions to give the wire's new corners, in the order along the wire in
// which they were planned, every corner the user placed or moved locked.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "doc/id.h"
#include "doc/waypoint.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

// How close, in world pixels, a cursor must lie to a corner to hold it.
inline constexpr float CORNER_GRAB_RADIUS_PX = 7.5f;

// What one cursor does: hold the stored corner of that ordinal, or hold a
// new corner inserted at that position of the plan's corner list.
struct RouteEditStep {
  bool inserted = false;
  std::uint64_t index = 0;
  friend bool operator==(const RouteEditStep&, const RouteEditStep&) = default;
};

struct RouteEditSession {
  // One per cursor, in cursor order.
  std::vector<RouteEditStep> steps;
  // Each label of the wire where it stood along it when the plan was made.
  std::vector<std::pair<doc::RouteLabelId, geom::Pos2>> labels;
  friend bool operator==(const RouteEditSession&, const RouteEditSession&) = default;

  // The wire's corners for the cursors' current positions (one per step, in
  // planning order; extra steps or cursors are ignored), each cursor's
  // corner on its nearest cell and locked. An insertion beyond the list
  // appends; a stored ordinal the list lacks changes nothing.
  std::vector<doc::Waypoint> replay(std::span<const doc::Waypoint> stored, std::span<const geom::Pos2> cursors) const;
};

}  // namespace quernel::editor::widget
