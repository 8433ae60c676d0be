#include "router/line_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace quernel::router {
namespace {

// Walking on from any line that does not pass the answer finds what a
// search of the whole list finds, near and far, at the ends and past them.
TEST(LineLookup, WalkingOnFindsWhatASearchFinds) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::int32_t> lines(rng() % 40);
    for (std::int32_t& v : lines) v = static_cast<std::int32_t>(rng() % 200) - 100;
    std::ranges::sort(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (std::int64_t coord = -110; coord <= 110; ++coord) {
      const std::size_t want = first_line_from(lines, coord);
      for (std::size_t from = 0; from <= want; ++from)
        ASSERT_EQ(next_line_from(lines, from, coord), want) << "round " << round << " coord " << coord << " from " << from;
    }
  }
}

}  // namespace
}  // namespace quernel::router
