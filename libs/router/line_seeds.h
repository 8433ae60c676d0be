#pragma once
// The seeds of one axis filed by line, so that the channels of a few lines
// can be grown without a pass over every seed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "router/channel.h"
#include "router/cost.h"
#include "router/point.h"

namespace quernel::router {

struct LineSeeds {
  struct Seed {
    std::int32_t along = 0;  // x on a row, y on a column
    Cost cost;
  };
  std::vector<std::int32_t> lines;    // the lines holding a seed, ascending
  std::vector<std::uint32_t> starts;  // per line, its first seed; then one past the last
  std::vector<Seed> seeds;            // by line, each line's in the order given
  std::vector<std::uint32_t> counted;  // scratch: seeds per coordinate

  // Files the horizontal seeds in `rows` and the vertical ones in `cols`,
  // each followed by a zero-cost seed on that axis through every point:
  // what `seed_all` seeds. Keeps their memory.
  static void refill(std::span<const ChannelSeed> seeds, std::span<const Point> points, LineSeeds& rows,
                     LineSeeds& cols);

  std::span<const Seed> on(std::size_t line) const { return {seeds.data() + starts[line], starts[line + 1] - starts[line]}; }
  // The first line at or beyond `coord`.
  std::size_t first_from(std::int64_t coord) const;
  // The line at `coord`, or lines.size() when none holds a seed.
  std::size_t find(std::int32_t coord) const;
};

}  // namespace quernel::router
