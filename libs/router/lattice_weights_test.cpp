// The wire costs filed on a base, asked near a box: every weight on a line
// of the box whose stretch along it meets the box's, each once (more may
// come, never one twice), those laid anew in place of their tag's.

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "router/builder.h"
#include "router/lattice_base.h"

namespace quernel::router {
namespace {

using Weight = LatticeBase::Weight;

bool meets(const Weight& w, std::size_t ax, std::int64_t lo, std::int64_t hi, std::int64_t along_lo, std::int64_t along_hi) {
  const bool horizontal = w.a.y == w.b.y;
  if ((ax == LatticeBase::ROWS) != horizontal) return false;
  const std::int64_t line = horizontal ? w.a.y.value : w.a.x.value;
  const std::int64_t from = horizontal ? w.a.x.value : w.a.y.value;
  const std::int64_t to = horizontal ? w.b.x.value : w.b.y.value;
  return lo <= line && line <= hi && std::min(from, to) <= along_hi && along_lo <= std::max(from, to);
}

// Short and long weights on both axes, lines packed close (counted into
// buckets) or spread over the 32-bit range (compared), a few tags laid
// anew.
TEST(LatticeWeights, EachWeightNearABoxComesOnce) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    const bool spread = seed % 2 == 0;
    const auto coord = [&](std::int32_t span) {
      return static_cast<std::int32_t>(static_cast<std::int64_t>(rng() % (2 * std::uint64_t(span) + 1)) - span);
    };
    LatticeBase base{RouterNGBuilder{}};
    std::vector<Weight> all;
    for (std::uint32_t k = 0; k < 3000; ++k) {
      const std::int32_t line = spread && k % 10 == 0 ? coord(2'000'000'000) : coord(300);
      const std::int32_t from = coord(2000);
      const std::int32_t length = 1 + static_cast<std::int32_t>(k % 13 == 0 ? rng() % 5000 : rng() % 90);
      const std::int32_t to = k % 3 == 0 ? from - length : from + length;
      const Weight w = k % 2 == 0 ? Weight{point(from, line), point(to, line), Cost{1 + k % 5}, k / 4}
                                  : Weight{point(line, from), point(line, to), Cost{1 + k % 5}, k / 4};
      base.add_weight(w.a, w.b, w.cost, w.tag);
      all.push_back(w);
    }
    base.file_weights();
    // Tags laid anew: their weights now these, the old ones gone.
    std::map<std::uint32_t, std::vector<Weight>> anew;
    for (std::uint32_t tag = seed; tag < 750; tag += 97) {
      std::vector<Weight>& ws = anew[tag];
      ws.push_back({point(tag, 5), point(tag + 40, 5), Cost{7}, tag});
      ws.push_back({point(-3, tag), point(-3, tag + 40), Cost{7}, tag});
      base.replace_weights(tag, ws);
    }
    std::vector<Weight> now;
    for (const Weight& w : all)
      if (!anew.contains(w.tag)) now.push_back(w);
    for (const auto& [tag, ws] : anew) now.insert(now.end(), ws.begin(), ws.end());

    for (int q = 0; q < 300; ++q) {
      const std::size_t ax = q % 2 == 0 ? LatticeBase::ROWS : LatticeBase::COLS;
      const std::int64_t lo = coord(320);
      const std::int64_t hi = lo + static_cast<std::int64_t>(rng() % 40);
      const std::int64_t along_lo = coord(2100);
      const std::int64_t along_hi = along_lo + static_cast<std::int64_t>(rng() % 300);
      std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t>, int> seen;
      base.each_weight_near(ax, lo, hi, along_lo, along_hi, [&](const Weight& w) {
        ++seen[{w.a.x.value, w.a.y.value, w.b.x.value, w.b.y.value, w.tag}];
      });
      std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t>, int> want;
      for (const Weight& w : now)
        if (meets(w, ax, lo, hi, along_lo, along_hi)) ++want[{w.a.x.value, w.a.y.value, w.b.x.value, w.b.y.value, w.tag}];
      for (const auto& [key, count] : want) {
        const auto at = seen.find(key);
        ASSERT_TRUE(at != seen.end()) << "seed " << seed << " query " << q;
        ASSERT_EQ(at->second, count) << "seed " << seed << " query " << q;
      }
      for (const auto& [key, count] : seen) {
        const auto [xa, ya, xb, yb, tag] = key;
        ASSERT_FALSE(anew.contains(tag) && std::ranges::none_of(anew[tag], [&](const Weight& w) {
          return w.a == point(xa, ya) && w.b == point(xb, yb);
        })) << "a retired weight came, seed " << seed;
        const auto wanted = want.find(key);
        ASSERT_LE(count, wanted != want.end() ? wanted->second : 1) << "seed " << seed << " query " << q;
      }
    }
  }
}

}  // namespace
}  // namespace quernel::router
