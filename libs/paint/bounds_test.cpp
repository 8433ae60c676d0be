#include "paint/bounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quernel::paint {
namespace {

using geom::Pos2;
using geom::Rect;

TEST(Bounds, GrowsByTheUnionAndNaNNeverWins) {
  Bounds b;
  EXPECT_FALSE(b.rect());
  b.grow({{0, 0}, {1, 1}});
  b.grow({{-2, 0.5f}, {0.5f, 3}});
  EXPECT_EQ(b.rect(), (Rect{{-2, 0}, {1, 3}}));

  const float nan = std::nanf("");
  b.grow(Pos2{nan, nan}, Pos2{nan, 10});
  EXPECT_EQ(b.rect(), (Rect{{-2, 0}, {1, 10}}));

  // Unset bounds take a NaN corner as it is; the next number replaces it.
  Bounds first;
  first.point({nan, 1});
  first.point({5, 2});
  EXPECT_EQ(first.min.x, 5.0f);
  EXPECT_EQ(first.max, (Pos2{5, 2}));
}

TEST(Bounds, PathGrowsByEveryPoint) {
  Bounds b;
  const Pos2 points[] = {{3, 1}, {-1, 7}, {2, -4}};
  b.path(points);
  EXPECT_EQ(b.rect(), (Rect{{-1, -4}, {3, 7}}));
}

}  // namespace
}  // namespace quernel::paint
