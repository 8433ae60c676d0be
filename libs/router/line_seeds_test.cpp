#include "router/line_seeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quernel::router {
namespace {

// One axis filed the plain way: every seed of the axis in the order given
// (the channel seeds, then each point's), stably sorted by line.
struct Filed {
  std::vector<std::int32_t> lines;
  std::vector<std::uint32_t> starts;
  std::vector<std::pair<std::int32_t, std::int64_t>> seeds;  // along, cost
};

Filed reference(const std::vector<ChannelSeed>& all, const std::vector<Point>& points, bool vertical) {
  struct Entry {
    std::int32_t line;
    std::int32_t along;
    std::int64_t cost;
  };
  std::vector<Entry> entries;
  for (const ChannelSeed& s : all)
    if (s.vertical == vertical) entries.push_back(vertical ? Entry{s.x, s.y, s.cost.raw} : Entry{s.y, s.x, s.cost.raw});
  for (const Point p : points)
    entries.push_back(vertical ? Entry{p.x.value, p.y.value, 0} : Entry{p.y.value, p.x.value, 0});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.line < b.line; });
  Filed out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (out.lines.empty() || out.lines.back() != entries[i].line) {
      out.lines.push_back(entries[i].line);
      out.starts.push_back(static_cast<std::uint32_t>(i));
    }
    out.seeds.emplace_back(entries[i].along, entries[i].cost);
  }
  out.starts.push_back(static_cast<std::uint32_t>(entries.size()));
  return out;
}

Filed filed(const LineSeeds& l) {
  Filed out{l.lines, l.starts, {}};
  for (const LineSeeds::Seed& s : l.seeds) out.seeds.emplace_back(s.along, s.cost.raw);
  return out;
}

// Random inputs of every kind, filed one after another into the same two
// lists, so that the memory each keeps from the last filling is used again:
// lines close together (counted into place), lines arriving in descending
// and ascending runs (the count's table grows on either side), and lines
// spread over the 32-bit range on one axis or both (sorted).
TEST(LineSeeds, FilesEveryAxisAsAStableSortByLine) {
  std::mt19937 rng(11);
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  LineSeeds rows;
  LineSeeds cols;
  for (int round = 0; round < 120; ++round) {
    const int kind = round % 6;
    const auto coord = [&](int i) -> std::int32_t {
      switch (kind) {
        case 1: return 500 - i + static_cast<std::int32_t>(rng() % 5);  // descending
        case 2: return -300 + i + static_cast<std::int32_t>(rng() % 5);  // ascending
        case 3: return rng() % 8 == 0 ? (rng() % 2 == 0 ? lo : hi) : static_cast<std::int32_t>(rng() % 40);
        default: return static_cast<std::int32_t>(rng() % 60) - 30;
      }
    };
    std::vector<ChannelSeed> all;
    std::vector<Point> points;
    const int seeds = kind == 4 ? 0 : static_cast<int>(rng() % 200);
    const int pts = kind == 5 ? 0 : static_cast<int>(rng() % 200);
    for (int i = 0; i < seeds; ++i)
      all.push_back({coord(i), coord(i), Cost{static_cast<std::int64_t>(rng() % 7) - 1}, rng() % 2 == 0});
    for (int i = 0; i < pts; ++i) {
      // Spread on the columns alone now and then.
      const std::int32_t x = kind == 0 && i % 17 == 0 ? hi - static_cast<std::int32_t>(rng() % 3) : coord(i);
      points.push_back(point(x, coord(i)));
    }
    LineSeeds::refill(all, points, rows, cols);
    const Filed want_rows = reference(all, points, false);
    const Filed want_cols = reference(all, points, true);
    const Filed got_rows = filed(rows);
    const Filed got_cols = filed(cols);
    const std::string what = "round " + std::to_string(round);
    EXPECT_EQ(got_rows.lines, want_rows.lines) << what;
    EXPECT_EQ(got_rows.starts, want_rows.starts) << what;
    EXPECT_EQ(got_rows.seeds, want_rows.seeds) << what;
    EXPECT_EQ(got_cols.lines, want_cols.lines) << what;
    EXPECT_EQ(got_cols.starts, want_cols.starts) << what;
    EXPECT_EQ(got_cols.seeds, want_cols.seeds) << what;
  }
}

}  // namespace
}  // namespace quernel::router
