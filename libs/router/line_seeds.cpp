#include "router/line_seeds.h"

#include <algorithm>
#include <array>
#include <limits>

#include "router/bucket_order.h"

namespace quernel::router {

namespace {

struct Filed {
  std::int32_t line;
  LineSeeds::Seed seed;
};

// Calls f(vertical, line, seed) for every seed filed, in order: the seeds,
// then each point's row seed and column seed.
template <class F>
void each_filed(std::span<const ChannelSeed> seeds, std::span<const Point> points, F&& f) {
  for (const ChannelSeed& s : seeds) {
    if (s.vertical) {
      f(true, s.x, LineSeeds::Seed{s.y, s.cost});
    } else {
      f(false, s.y, LineSeeds::Seed{s.x, s.cost});
    }
  }
  for (const Point p : points) {
    f(false, p.y.value, LineSeeds::Seed{p.x.value, Cost{0}});
    f(true, p.x.value, LineSeeds::Seed{p.y.value, Cost{0}});
  }
}

// What the first pass finds of one axis.
struct Extent {
  std::int64_t lo = std::numeric_limits<std::int64_t>::max();
  std::int64_t hi = std::numeric_limits<std::int64_t>::min();
  std::size_t count = 0;
  // Lines spanning few coordinates are counted into place; else sorted.
  bool counted() const { return count > 0 && few_enough_buckets(lo, hi, count); }
};

}  // namespace

void LineSeeds::refill(std::span<const ChannelSeed> all, std::span<const Point> points, LineSeeds& rows,
                       LineSeeds& cols) {
  std::array<LineSeeds*, 2> out{&rows, &cols};
  std::array<Extent, 2> extent;
  each_filed(all, points, [&](bool vertical, std::int32_t line, Seed) {
    Extent& e = extent[vertical ? 1 : 0];
    e.lo = std::min<std::int64_t>(e.lo, line);
    e.hi = std::max<std::int64_t>(e.hi, line);
    ++e.count;
  });
  for (std::size_t ax = 0; ax < 2; ++ax) {
    LineSeeds& o = *out[ax];
    o.lines.clear();
    o.starts.clear();
    // Every seed is written below: no need to clear them first.
    o.seeds.resize(extent[ax].count);
    if (extent[ax].counted()) o.counted.assign(static_cast<std::size_t>(extent[ax].hi - extent[ax].lo + 2), 0);
  }
  // Counted into place by line: one pass to count, one to place.
  const auto bucket = [&](bool vertical, std::int32_t line) {
    return static_cast<std::size_t>(line - extent[vertical ? 1 : 0].lo);
  };
  each_filed(all, points, [&](bool vertical, std::int32_t line, Seed) {
    if (extent[vertical ? 1 : 0].counted()) ++out[vertical ? 1 : 0]->counted[bucket(vertical, line) + 1];
  });
  for (std::size_t ax = 0; ax < 2; ++ax) {
    if (!extent[ax].counted()) continue;
    LineSeeds& o = *out[ax];
    const std::size_t span = o.counted.size() - 1;
    for (std::size_t b = 0; b < span; ++b) o.counted[b + 1] += o.counted[b];
    for (std::size_t b = 0; b < span; ++b) {
      if (o.counted[b + 1] == o.counted[b]) continue;
      o.lines.push_back(static_cast<std::int32_t>(extent[ax].lo + static_cast<std::int64_t>(b)));
      o.starts.push_back(o.counted[b]);
    }
  }
  each_filed(all, points, [&](bool vertical, std::int32_t line, Seed seed) {
    if (!extent[vertical ? 1 : 0].counted()) return;
    LineSeeds& o = *out[vertical ? 1 : 0];
    o.seeds[o.counted[bucket(vertical, line)]++] = seed;
  });
  for (std::size_t ax = 0; ax < 2; ++ax) {
    LineSeeds& o = *out[ax];
    if (extent[ax].count > 0 && !extent[ax].counted()) {
      // Lines far apart: sorted.
      std::vector<Filed> listed;
      listed.reserve(extent[ax].count);
      each_filed(all, points, [&](bool vertical, std::int32_t line, Seed seed) {
        if (vertical == (ax == 1)) listed.push_back({line, seed});
      });
      std::stable_sort(listed.begin(), listed.end(), [](const Filed& a, const Filed& b) { return a.line < b.line; });
      for (std::size_t i = 0; i < listed.size(); ++i) {
        if (o.lines.empty() || o.lines.back() != listed[i].line) {
          o.lines.push_back(listed[i].line);
          o.starts.push_back(static_cast<std::uint32_t>(i));
        }
        o.seeds[i] = listed[i].seed;
      }
    }
    o.starts.push_back(static_cast<std::uint32_t>(extent[ax].count));
  }
}

std::size_t LineSeeds::first_from(std::int64_t coord) const {
  return static_cast<std::size_t>(std::lower_bound(lines.begin(), lines.end(), coord,
                                                   [](std::int32_t line, std::int64_t c) { return line < c; }) -
                                  lines.begin());
}

std::size_t LineSeeds::find(std::int32_t coord) const {
  const std::size_t at = first_from(coord);
  return at < lines.size() && lines[at] == coord ? at : lines.size();
}

}  // namespace quernel::router
