// Loops cut out of a wire's corners: a wire that comes back along a
// stretch of a line it ran along goes straight on along it instead.

#include "editor/widget/wires/wire_loops.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::editor::widget {
namespace {

std::vector<router::Point> chain(std::initializer_list<std::pair<std::int32_t, std::int32_t>> cells) {
  std::vector<router::Point> out;
  for (const auto& [x, y] : cells) out.push_back(router::point(x, y));
  return out;
}

TEST(WireLoops, AreFoundWhereTwoLegsShareACellOfALine) {
  struct Case {
    std::string name;
    std::vector<router::Point> corners;
    std::optional<std::pair<std::size_t, std::size_t>> loop;
  };
  const Case cases[] = {
      {"a plain wire", chain({{0, 0}, {5, 0}, {5, 4}, {9, 4}}), std::nullopt},
      {"a zigzag down", chain({{0, 0}, {5, 0}, {5, 1}, {0, 1}, {0, 2}, {5, 2}, {5, 3}}), std::nullopt},
      // Right along row 69, down, right, up, then left back along row 69:
      // legs 0 and 4 share [474, 475].
      {"back along a row", chain({{473, 69}, {475, 69}, {475, 77}, {476, 77}, {476, 69}, {474, 69}, {474, 60}}),
       std::pair<std::size_t, std::size_t>{4, 0}},
      // Round a little square and back onto the column it came down.
      {"round a square", chain({{44, 30}, {44, 40}, {45, 40}, {45, 37}, {44, 37}, {44, 33}, {40, 33}}),
       std::pair<std::size_t, std::size_t>{4, 0}},
      // Meeting only end to end on one line still runs over the same cell:
      // up column 4 from (4,-2) to (4,0), where it came down from (4,3).
      {"end to end", chain({{0, 0}, {4, 0}, {4, 3}, {8, 3}, {8, -2}, {4, -2}, {4, 0}, {2, 0}, {2, 5}}),
       std::pair<std::size_t, std::size_t>{5, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(first_loop(c.corners), c.loop) << c.name;
}

TEST(WireLoops, AreCutSoThatTheWireRunsStraightOnAlongTheLine) {
  std::vector<router::Point> corners = chain({{473, 69}, {475, 69}, {475, 77}, {476, 77}, {476, 69}, {474, 69}, {474, 60}});
  EXPECT_TRUE(cut_loops(corners));
  EXPECT_EQ(corners, chain({{473, 69}, {474, 69}, {474, 60}}));
  EXPECT_FALSE(first_loop(corners));

  // Loops within loops go one by one, leaving none.
  corners = chain({{0, 0}, {10, 0}, {10, 5}, {12, 5}, {12, 3}, {11, 3}, {11, 5}, {10, 5}, {10, 8}, {5, 8}, {5, 0}, {3, 0}, {3, 9}});
  EXPECT_TRUE(cut_loops(corners));
  EXPECT_FALSE(first_loop(corners));
  EXPECT_EQ(corners.front(), router::point(0, 0));
  EXPECT_EQ(corners.back(), router::point(3, 9));

  // A loop through a locked corner is the user's: left as it is.
  corners = chain({{44, 30}, {44, 40}, {45, 40}, {45, 37}, {44, 37}, {44, 33}, {40, 33}});
  const std::vector<router::Point> kept = corners;
  const router::Point locked[] = {router::point(45, 40)};
  EXPECT_FALSE(cut_loops(corners, locked));
  EXPECT_EQ(corners, kept);
}

// A long wire, found by its lines rather than pair by pair; and one of
// very many loops has a bounded number cut.
TEST(WireLoops, OnLongWiresAreFoundByLineAndCutInBoundedPasses) {
  std::vector<router::Point> zigzag;
  for (std::int32_t k = 0; k < 500; ++k) {
    zigzag.push_back(router::point(k % 2 == 0 ? 0 : 5, k));
    zigzag.push_back(router::point(k % 2 == 0 ? 5 : 0, k));
  }
  EXPECT_FALSE(first_loop(zigzag));
  // The same, then back up column 5 over the rows it crossed.
  std::vector<router::Point> back = zigzag;
  back.push_back(router::point(back.back().x.value, 600));
  back.push_back(router::point(5, 600));
  back.push_back(router::point(5, 100));
  const auto loop = first_loop(back);
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->first, back.size() - 2);

  // Round a square again and again along one row: each pass cuts one.
  std::vector<router::Point> many{router::point(0, 0)};
  for (std::int32_t k = 0; k < 1000; ++k) {
    many.push_back(router::point(3 * k + 2, 0));
    many.push_back(router::point(3 * k + 2, 1));
    many.push_back(router::point(3 * k + 1, 1));
    many.push_back(router::point(3 * k + 1, 0));
  }
  many.push_back(router::point(3000, 0));
  many.push_back(router::point(3000, 5));
  EXPECT_TRUE(cut_loops(many));
  EXPECT_LT(many.size(), 4002u);
}

}  // namespace
}  // namespace quernel::editor::widget
