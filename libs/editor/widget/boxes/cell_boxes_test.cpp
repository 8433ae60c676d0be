#include "editor/widget/boxes/cell_boxes.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::editor::widget {
namespace {

TEST(Boxes, ManyAnswerAsEachBoxAskedInTurn) {
  // Random boxes, from a few to hundreds (past which questions go through
  // the index), some spanning very many tiles, added before and after
  // questions; random questions, some as wide: each answer against the
  // boxes tested one by one.
  std::mt19937 rng(4913);
  const auto in = [&](std::int32_t lo, std::int32_t hi) {
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
  };
  const auto box = [&](std::int32_t reach) {
    const doc::GridPoint a{in(-300, 300), in(-300, 300)};
    const std::int32_t far = in(0, 9) == 0 ? 40000 : reach;
    return Box::of(a, {a.x + in(-far, far), a.y + in(-far, far)});
  };
  for (int trial = 0; trial < 60; ++trial) {
    Boxes boxes;
    std::vector<Box> plain;
    const int count = in(0, 2) == 0 ? in(0, 70) : in(60, 400);
    for (int round = 0; round < 3; ++round) {
      for (int k = count / 3; k > 0; --k) {
        const Box b = box(in(0, 20));
        boxes.add(b);
        plain.push_back(b);
      }
      for (int q = 0; q < 200; ++q) {
        const Box asked = box(in(0, 30));
        const bool meets = std::ranges::any_of(plain, [&](const Box& b) { return b.meets(asked); });
        EXPECT_EQ(boxes.meets(asked), meets) << "trial " << trial;
        const doc::GridPoint p{asked.x0, asked.y1};
        const bool holds = std::ranges::any_of(plain, [&](const Box& b) { return b.holds(p); });
        EXPECT_EQ(boxes.holds(p), holds) << "trial " << trial;
      }
    }
  }
}

}  // namespace
}  // namespace quernel::editor::widget
