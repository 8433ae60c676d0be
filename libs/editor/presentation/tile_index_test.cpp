#include "editor/presentation/tile_index.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::editor::presentation {
namespace {

using Index = TileIndex<std::uint32_t>;

struct Item {
  std::uint32_t group = 0;
  std::vector<CellBox> boxes;
};

CellBox random_box(std::mt19937& random) {
  const auto at = [&] { return static_cast<std::int32_t>(random() % 400) - 200; };
  const std::int32_t x = at();
  const std::int32_t y = at();
  // Now and then a box far wider than the index asks tile by tile.
  const std::int32_t reach = random() % 20 == 0 ? 1 << 20 : static_cast<std::int32_t>(random() % 40);
  if (random() % 2 == 0) return {x, y, x + reach, y};
  return {x, y, x, y + reach};
}

// What a walk over every item finds: the items of the group meeting the box.
std::set<std::uint32_t> meeting(const std::map<std::uint32_t, Item>& items, std::uint32_t group, const CellBox& box) {
  std::set<std::uint32_t> out;
  for (const auto& [id, item] : items)
    if (item.group == group &&
        std::any_of(item.boxes.begin(), item.boxes.end(), [&](const CellBox& b) { return b.meets(box); }))
      out.insert(id);
  return out;
}

TEST(TileIndex, HandsOutEveryItemMeetingTheBoxUnderRandomRefiling) {
  std::mt19937 random(11);
  Index index;
  std::map<std::uint32_t, Item> items;
  for (int step = 0; step < 3000; ++step) {
    const std::uint32_t id = random() % 120;
    if (random() % 4 == 0) {
      index.unfile(id);
      items.erase(id);
    } else if (random() % 3 == 0 && items.contains(id)) {
      // Filed again much as it stands: the same boxes, in another order or
      // grown by a cell (the same tiles or one more), in its group or another.
      Item item = items.at(id);
      std::ranges::reverse(item.boxes);
      if (random() % 2 == 0)
        for (CellBox& b : item.boxes) b.x1 = b.x1 < std::numeric_limits<std::int32_t>::max() ? b.x1 + 1 : b.x1;
      if (random() % 4 == 0) item.group = static_cast<std::uint32_t>(random() % 3);
      index.refile(id, item.group, item.boxes);
      items[id] = item;
    } else {
      Item item{static_cast<std::uint32_t>(random() % 3), {}};
      for (std::uint32_t k = random() % 5; k > 0; --k) item.boxes.push_back(random_box(random));
      index.refile(id, item.group, item.boxes);
      items[id] = item;
    }
    const std::uint32_t group = random() % 3;
    const CellBox box = random_box(random);
    std::set<std::uint32_t> handed;
    if (!index.near(group, box, [&](std::uint32_t found) { handed.insert(found); })) {
      EXPECT_GT(std::max(box.x1 - box.x0, box.y1 - box.y0), 1 << 14) << step;
      continue;
    }
    const std::set<std::uint32_t> want = meeting(items, group, box);
    ASSERT_TRUE(std::includes(handed.begin(), handed.end(), want.begin(), want.end())) << step;
    // Nothing unfiled or filed in another group comes back.
    for (const std::uint32_t found : handed) {
      ASSERT_TRUE(items.contains(found)) << step;
      ASSERT_EQ(items.at(found).group, group) << step;
    }
  }
}

// Many boxes asked at once: each tile once, the answer the union of what
// each box alone hands out, sorted, each item once; none as soon as one box
// is too wide to ask.
TEST(TileIndex, AskingManyBoxesAtOnceHandsOutWhatEachAloneDoesEachOnce) {
  std::mt19937 random(12);
  Index index;
  for (std::uint32_t id = 0; id < 150; ++id) {
    std::vector<CellBox> boxes;
    for (std::uint32_t k = 1 + random() % 4; k > 0; --k) boxes.push_back(random_box(random));
    index.refile(id, id % 2, boxes);
  }
  for (int ask = 0; ask < 400; ++ask) {
    const std::uint32_t group = random() % 2;
    std::vector<CellBox> boxes;
    // Repeats, as the edges of many equal wires give.
    for (std::uint32_t k = random() % 12; k > 0; --k)
      boxes.push_back(random() % 3 == 0 && !boxes.empty() ? boxes[random() % boxes.size()] : random_box(random));
    std::set<std::uint32_t> each;
    bool asked = true;
    for (const CellBox& box : boxes)
      asked = index.near(group, box, [&](std::uint32_t id) { each.insert(id); }) && asked;
    const std::optional<std::vector<std::uint32_t>> all = index.near_all(group, boxes);
    ASSERT_EQ(all.has_value(), asked) << ask;
    if (all) {
      EXPECT_EQ(*all, std::vector<std::uint32_t>(each.begin(), each.end())) << ask;
    }
  }
}

TEST(TileIndex, CopesWithBoxesAtTheEndsOfTheCoordinates) {
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  Index index;
  const CellBox corner{hi - 3, hi - 3, hi, hi};
  const CellBox across{lo, 0, hi, 0};
  const CellBox inverted{5, 5, 4, 4};
  index.refile(1, 0, std::vector{corner});
  index.refile(2, 0, std::vector{across});
  index.refile(3, 0, std::vector{inverted});
  std::set<std::uint32_t> handed;
  EXPECT_TRUE(index.near(0, {hi - 1, hi - 1, hi, hi}, [&](std::uint32_t id) { handed.insert(id); }));
  EXPECT_TRUE(handed.contains(1));
  EXPECT_TRUE(handed.contains(2));  // too wide to file by tiles: handed out always
  EXPECT_FALSE(index.near(0, across, [](std::uint32_t) {}));
  index.unfile(2);
  handed.clear();
  EXPECT_TRUE(index.near(0, {lo, lo, lo + 2, lo + 2}, [&](std::uint32_t id) { handed.insert(id); }));
  EXPECT_TRUE(handed.empty());
}

}  // namespace
}  // namespace quernel::editor::presentation
