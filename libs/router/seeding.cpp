// The two channel-seeding rules. They look only at the blocks the axis index
// files under the seed's line and store a channel only where the seed cell
// itself is free. A vertical channel ends on the edge row of the block that
// stops it; a horizontal one ends in the column just outside it.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "router/router_ng.h"

namespace quernel::router {

void RouterNG::seed_vert_channel(std::int32_t x, std::int32_t y, Cost cost) {
  bool taken = false;
  std::optional<std::int32_t> lo;  // the nearest block edge row above
  std::optional<std::int32_t> hi;  // and below
  axis_index.cols.for_each_containing(x, [&](std::uint32_t k) {
    const Block& b = blocks[k];
    if (b.y0 <= y && y <= b.y1) {
      taken = true;
    } else if (b.y1 < y) {
      lo = std::max(lo.value_or(b.y1), b.y1);
    } else {
      hi = std::min(hi.value_or(b.y0), b.y0);
    }
  });
  const std::int32_t from = lo.value_or(CHANNEL_LOW);
  const std::int32_t to = hi.value_or(CHANNEL_HIGH);
  if (taken || from >= to) return;
  vchannels[x].push_back({cost, from, to});
  dirty = true;
}

void RouterNG::seed_horiz_channel(std::int32_t x, std::int32_t y, Cost cost) {
  bool taken = false;
  // Block bounds widened by the one-cell ring, in 64 bits.
  std::optional<std::int64_t> lo;  // the nearest ring column on the left
  std::optional<std::int64_t> hi;  // and on the right
  axis_index.rows.for_each_containing(y, [&](std::uint32_t k) {
    const std::int64_t a = std::int64_t{blocks[k].x0} - 1;
    const std::int64_t b = std::int64_t{blocks[k].x1} + 1;
    if (a <= x && x <= b) {
      taken = true;
    } else if (b < x) {
      lo = std::max(lo.value_or(b), b);
    } else {
      hi = std::min(hi.value_or(a), a);
    }
  });
  // A found bound lies strictly beyond x on its side, so it fits in 32 bits.
  const auto from = static_cast<std::int32_t>(lo.value_or(CHANNEL_LOW));
  const auto to = static_cast<std::int32_t>(hi.value_or(CHANNEL_HIGH));
  if (taken || from >= to) return;
  hchannels[y].push_back({cost, from, to});
  dirty = true;
}

}  // namespace quernel::router
