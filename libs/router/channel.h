#pragma once
// Channels: the horizontal and vertical lines wires may run along.

#include <cstdint>
#include <map>
#include <vector>

#include "router/cost.h"

namespace quernel::router {

// A request to grow one channel through the cell (x, y): along column x when
// `vertical`, else along row y.
struct ChannelSeed {
  std::int32_t x = 0;
  std::int32_t y = 0;
  Cost cost;
  bool vertical = false;
  friend constexpr auto operator<=>(const ChannelSeed&, const ChannelSeed&) = default;
};

// One channel piece on one line: x values in a row's list, y values in a
// column's list.
struct ChannelSpan {
  Cost cost;
  std::int32_t lo = 0;
  std::int32_t hi = 0;
  friend constexpr bool operator==(const ChannelSpan&, const ChannelSpan&) = default;
};

// Line (row y or column x) to the spans stored on it.
using ChannelMap = std::map<std::int32_t, std::vector<ChannelSpan>>;

// The ends of a channel that nothing stops. Not symmetric; they become real
// lattice points at the far ends of unobstructed channels.
inline constexpr std::int32_t CHANNEL_LOW = -134217728;
inline constexpr std::int32_t CHANNEL_HIGH = 134217727;

}  // namespace quernel::router
