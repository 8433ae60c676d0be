// The bucket queue that jumps over empty buckets against the one that walks
// them unit by unit: random pushes and pops, with keys close together, far
// apart, past the ring and below the unit being taken, must pop the same
// entries in the same order, through clears as well.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "router/testing/walking_unit_queue.h"
#include "router/unit_queue.h"

namespace quernel::router {
namespace {

constexpr std::int64_t UNIT = std::int64_t{1} << 24;

TEST(UnitQueue, PopsAsTheWalkingQueueOnRandomStreams) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937_64 rng(seed);  // 64-bit draws: keys a ring's length ahead pass 2^32
    UnitQueue fast;
    testing::WalkingUnitQueue plain;
    std::int64_t floor = 0;  // the last key popped
    // Some streams mostly push, others drain the queue and so walk through
    // the far entries.
    const unsigned push_share = 30 + seed % 5 * 10;
    // Steps from the last key popped: within a unit, a few units, hundreds,
    // about a ring's length, further, thousands ahead, or below it.
    const std::int64_t spreads[] = {UNIT / 2, 4 * UNIT, 300 * UNIT, 1000 * UNIT, 1100 * UNIT, 1500 * UNIT, 5000 * UNIT};
    for (int op = 0; op < 4000; ++op) {
      const unsigned pick = rng() % 100;
      if (pick < push_share) {
        const std::int64_t spread = spreads[rng() % std::size(spreads)];
        std::int64_t key = floor + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(spread));
        if (rng() % 10 == 0) key = floor - static_cast<std::int64_t>(rng() % (3 * UNIT));  // below: taken now
        const auto item = static_cast<std::uint32_t>(op);
        fast.push(key, item);
        plain.push(key, item);
      } else if (pick < 99) {
        ASSERT_EQ(fast.empty(), plain.empty()) << "seed " << seed << " op " << op;
        if (plain.empty()) continue;
        ASSERT_EQ(fast.next_in_unit(), plain.next_in_unit()) << "seed " << seed << " op " << op;
        const std::pair<std::int64_t, std::uint32_t> want = plain.pop();
        ASSERT_EQ(fast.pop(), want) << "seed " << seed << " op " << op;
        floor = want.first;
      } else {
        fast.clear();
        plain.clear();
        floor = 0;
      }
    }
    while (!plain.empty()) {
      ASSERT_FALSE(fast.empty());
      ASSERT_EQ(fast.pop(), plain.pop()) << "seed " << seed;
    }
    EXPECT_TRUE(fast.empty());
  }
}

// A far entry whose unit the walk reaches before a filled bucket beyond it,
// pushed into the ring after the walk moved on: it still comes first.
TEST(UnitQueue, FarEntryComesBeforeALaterRingEntryBeyondIt) {
  UnitQueue q;
  q.push(1500 * UNIT, 1);  // far: a ring's length and more ahead
  q.push(600 * UNIT, 2);
  ASSERT_EQ(q.pop().second, 2u);  // the walk stands at unit 600
  q.push(1600 * UNIT, 3);         // within the ring from there
  EXPECT_EQ(q.pop().second, 1u);
  EXPECT_EQ(q.pop().second, 3u);
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace quernel::router
