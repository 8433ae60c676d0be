/*
 * Declares the PrintTo overloads inside the values' own namespace, where argument-dependent lookup
 * finds them for points, costs, directions, spans and leg points.
 */
#pragma once
// Readable test failures for the router's values.

#include <ostream>

#include "router/cost.h"
#include "router/direction.h"
#include "router/point.h"
#include "router/waypoint_route.h"

namespace quernel::router {

void PrintTo(const Point& p, std::ostream* os);
void PrintTo(const Cost& c, std::ostream* os);
void PrintTo(const Direction& d, std::ostream* os);
void PrintTo(const ChannelSpan& s, std::ostream* os);
void PrintTo(const LegPoint& p, std::ostream* os);

}  // namespace quernel::router
