// The sweep against the plain test of every pair, on scattered and stacked
// rectangles, at the limits of the coordinates, and cut short by a limit.

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/edit/move_conflicts.h"
#include "editor/testing/doc_print.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;

// The plain test: each pair (i, j) with i < j, in that order, keeping only those whose
// intersection exists. The sweep must give the same list, since `intersections` sorts its pairs
// the same way.
std::vector<doc::GridRect> every_pair(const std::vector<doc::GridRect>& rects) {
  std::vector<doc::GridRect> out;
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      if (auto shared = rects[i].intersection(rects[j])) out.push_back(*shared);
  return out;
}

// Seeded, so every run draws the same rectangles. Top-left corners are uniform in [-spread,
// spread] and widths and heights in [0, size], so some rectangles have no width or no height.
std::vector<doc::GridRect> scattered(unsigned seed, int count, int spread, int size) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> at(-spread, spread);
  std::uniform_int_distribution<int> extent(0, size);
  std::vector<doc::GridRect> out;
  for (int i = 0; i < count; ++i)
    out.push_back(cells(at(random), at(random), static_cast<std::uint32_t>(extent(random)),
                        static_cast<std::uint32_t>(extent(random))));
  return out;
}

// Shapes stacked in one column, each overlapping the next now and then,
// of several widths and heights (some without height).
std::vector<doc::GridRect> column(int count) {
  // Worked example: i = 14 gives x 1, rows 42 to 44, width 3; i = 15 gives x 0, rows 43 to 46,
  // width 4. These two overlap in rows 43 to 44, while most neighbours only touch.
  std::vector<doc::GridRect> out;
  for (int i = 0; i < count; ++i)
    out.push_back(cells(i % 7 == 0 ? 1 : 0, 3 * i - (i % 5 == 0 ? 2 : 0), 3 + static_cast<std::uint32_t>(i % 2),
                        static_cast<std::uint32_t>(i % 4)));
  return out;
}

TEST(StandingConflicts, SweepAgreesWithEveryPair) {
  struct Case {
    const char* what;
    std::vector<doc::GridRect> rects;
  };
  // The coordinate extremes, so that corners plus `huge` sizes put edges past what 32 bits hold.
  const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  const std::uint32_t huge = std::numeric_limits<std::uint32_t>::max();
  const Case cases[] = {
      {"sparse", scattered(1, 200, 400, 12)},
      {"dense", scattered(2, 200, 20, 12)},
      {"some without area", scattered(3, 120, 10, 3)},
      {"stacked on one spot", std::vector<doc::GridRect>(30, cells(5, 5, 4, 4))},
      {"one column, equal left edges",
       {cells(0, 0, 2, 2), cells(0, 1, 2, 2), cells(0, 10, 2, 2), cells(0, 3, 1, 8), cells(0, 2, 2, 0)}},
      {"a column of many side by side, a few overlapping", column(300)},
      {"a big stack, every rectangle over most others", scattered(4, 400, 3, 6)},
      {"rows of flat and wide ones across a column", [] {
         // Flat or wide rectangles from x = -2, widths 0, 3, 6 or 9 and heights 0 or 1, laid
         // across the column's rows.
         auto rects = column(120);
         for (int i = 0; i < 40; ++i) rects.push_back(cells(-2, 3 * i, static_cast<std::uint32_t>(i % 4) * 3, (i % 3 == 0) ? 0u : 1u));
         return rects;
       }()},
      {"crowded columns first, then a sparse field", [] {
         // The same column shifted by (2, 1), so that the first columns are crowded. The field
         // added after it is moved 700 to the right, so the sweep by left edges reaches it last.
         auto rects = column(300);
         for (doc::GridRect r : column(300)) rects.push_back(cells(r.top_left.x + 2, r.top_left.y + 1, r.size.w, r.size.h));
         for (doc::GridRect r : scattered(5, 300, 300, 6)) rects.push_back(cells(r.top_left.x + 700, r.top_left.y, r.size.w, r.size.h));
         return rects;
       }()},
      {"a grid of many rows, a few tall ones across it", [] {
         std::vector<doc::GridRect> rects;
         // Forty per row, 3 cells apart and 2 wide, so row neighbours never share columns. Every
         // thirteenth one is raised a row. Of the 1620 heights, the 7/8 one (index 1416) is 3, so
         // the 20 tall ones below pass the short height.
         for (int i = 0; i < 1600; ++i)
           rects.push_back(cells(i % 40 * 3, i / 40 * 3 - (i % 13 == 0 ? 1 : 0), 2, static_cast<std::uint32_t>(2 + i % 2)));
         for (int i = 0; i < 20; ++i) rects.push_back(cells(i * 6 + 1, i - 4, 1, 100 + static_cast<std::uint32_t>(i)));
         return rects;
       }()},
      {"at the limits",
       {cells(lo, lo, huge, huge), cells(hi - 1, hi - 1, huge, huge), cells(0, 0, 1, 1), cells(lo, 0, 3, 1)}},
  };
  // Each case must match `every_pair` in full. With a limit it must match the leading part: limit
  // 0 returns nothing, and limit `expected.size()` returns all of it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto expected = every_pair(c.rects);
    EXPECT_EQ(standing_conflicts(c.rects), expected);
    // A limit keeps the first overlaps in pair order.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{7}, expected.size()}) {
      const auto first = standing_conflicts(c.rects, limit);
      ASSERT_EQ(first.size(), std::min(limit, expected.size()));
      EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
    }
  }
}

}  // namespace
}  // namespace quernel::editor::edit
