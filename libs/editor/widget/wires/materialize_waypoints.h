#pragma once
// The corners of a freshly laid wire handed back as its stored waypoints.

#include <span>
#include <vector>

#include "doc/waypoint.h"
#include "router/point.h"

namespace quernel::editor::widget {

// Every corner but the first and the last, in order, as a waypoint that is
// locked exactly when a locked waypoint of `previous` stood on its cell;
// empty for two corners or fewer.
std::vector<doc::Waypoint> corner_waypoints(std::span<const router::Point> corners,
                                            std::span<const doc::Waypoint> previous);

}  // namespace quernel::editor::widget
