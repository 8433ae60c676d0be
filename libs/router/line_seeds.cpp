#include "router/line_seeds.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/map_now.h"
#include "router/bucket_order.h"
#include "router/line_lookup.h"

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

// The seeds of one axis counted per line, in a table over the lines met so
// far that grows to take in each line beyond it. Given up (`spread`) once
// the lines span more values than a table is worth: that axis is sorted.
struct LineCounts {
  std::vector<std::uint32_t>& table;  // per line from `lo`; memory kept between fillings
  std::size_t most;                   // the seeds the axis may get, which sets the span worth a table
  std::int64_t lo = 0;
  std::size_t count = 0;
  bool spread = false;

  void add(std::int32_t line) {
    ++count;
    if (spread) return;
    if (count == 1) {
      lo = line;
      table.assign(1, 0);
    } else if (line < lo || line - lo >= static_cast<std::int64_t>(table.size())) {
      grow(line);
      if (spread) return;
    }
    ++table[static_cast<std::size_t>(line - lo)];
  }

  void grow(std::int64_t line) {
    const std::int64_t hi = lo + static_cast<std::int64_t>(table.size()) - 1;
    const std::int64_t want_lo = std::min(lo, line);
    const std::int64_t want_hi = std::max(hi, line);
    if (!few_enough_buckets(want_lo, want_hi, most)) {
      spread = true;
      return;
    }
    // Room to spare on the side that grew, so that lines coming one by one
    // outwards grow the table only now and then.
    std::int64_t size = std::max(want_hi - want_lo + 1, 2 * static_cast<std::int64_t>(table.size()));
    std::int64_t new_lo = line < lo ? want_hi - size + 1 : want_lo;
    if (!few_enough_buckets(new_lo, new_lo + size - 1, most)) {
      size = want_hi - want_lo + 1;
      new_lo = want_lo;
    }
    std::vector<std::uint32_t> grown(static_cast<std::size_t>(size), 0);
    std::copy(table.begin(), table.end(), grown.begin() + (lo - new_lo));
    table.swap(grown);
    lo = new_lo;
  }
};

}  // namespace

void LineSeeds::refill(std::span<const ChannelSeed> all, std::span<const Point> points, LineSeeds& rows,
                       LineSeeds& cols) {
  std::array<LineSeeds*, 2> out{&rows, &cols};
  // An axis gets at most every seed of both lists.
  const std::size_t most = all.size() + points.size();
  std::array<LineCounts, 2> counts{LineCounts{rows.counted, most}, LineCounts{cols.counted, most}};
  each_filed(all, points, [&](bool vertical, std::int32_t line, Seed) { counts[vertical ? 1 : 0].add(line); });
  for (std::size_t ax = 0; ax < 2; ++ax) {
    LineSeeds& o = *out[ax];
    LineCounts& c = counts[ax];
    o.lines.clear();
    o.starts.clear();
    // Every seed is written below. A list that must grow is emptied first,
    // so that the last filling's seeds are not copied over; one that has
    // room keeps its seeds, which are only overwritten.
    if (o.seeds.capacity() < c.count) {
      o.seeds.clear();
      base::reserve_now(o.seeds, c.count);
    }
    o.seeds.resize(c.count);
    if (c.count == 0 || c.spread) continue;
    // Each line's count becomes where its seeds begin.
    std::uint32_t at = 0;
    for (std::size_t b = 0; b < c.table.size(); ++b) {
      const std::uint32_t here = c.table[b];
      if (here == 0) continue;
      o.lines.push_back(static_cast<std::int32_t>(c.lo + static_cast<std::int64_t>(b)));
      o.starts.push_back(at);
      c.table[b] = at;
      at += here;
    }
  }
  const bool any_counted = std::any_of(counts.begin(), counts.end(), [](const LineCounts& c) { return c.count > 0 && !c.spread; });
  if (any_counted) {
    each_filed(all, points, [&](bool vertical, std::int32_t line, Seed seed) {
      LineCounts& c = counts[vertical ? 1 : 0];
      if (c.spread) return;
      out[vertical ? 1 : 0]->seeds[c.table[static_cast<std::size_t>(line - c.lo)]++] = seed;
    });
  }
  for (std::size_t ax = 0; ax < 2; ++ax) {
    LineSeeds& o = *out[ax];
    if (counts[ax].spread) {
      // Lines far apart: sorted.
      std::vector<Filed> listed;
      listed.reserve(counts[ax].count);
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
    o.starts.push_back(static_cast<std::uint32_t>(counts[ax].count));
  }
}

std::size_t LineSeeds::first_from(std::int64_t coord) const { return first_line_from(lines, coord); }

std::size_t LineSeeds::find(std::int32_t coord) const { return find_line(lines, coord); }

}  // namespace quernel::router
