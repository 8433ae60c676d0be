#pragma once
// Where horizontal and vertical channel pieces meet.

#include <vector>

#include "router/channel.h"
#include "router/point.h"

namespace quernel::router {

// Every point where a row piece and a column piece share a cell, ascending
// and without repeats: true crossings, T-junctions, corners and end-to-end
// contacts alike. One sweep over the columns with the rows open at each;
// adds to the `ci_stats` counters.
std::vector<Point> collect_intersections(const ChannelMap& hchannels, const ChannelMap& vchannels);

}  // namespace quernel::router
