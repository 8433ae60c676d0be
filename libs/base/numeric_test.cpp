/*
 * Pins the saturating conversions at their edges: truncation toward zero, NaN to 0, infinities and
 * values exactly at a type's bounds, negatives into unsigned types, and half-way rounding.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "base/numeric.h"

namespace quernel::base {
namespace {

TEST(SaturatingCast, TruncatesSaturatesAndMapsNaNToZero) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(saturating_cast<int32_t>(2.9f), 2);
  EXPECT_EQ(saturating_cast<int32_t>(-2.9f), -2);
  EXPECT_EQ(saturating_cast<int32_t>(nan), 0);
  EXPECT_EQ(saturating_cast<int32_t>(inf), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(saturating_cast<int32_t>(-inf), std::numeric_limits<int32_t>::min());
  // 2^31 equals hi_excl exactly, so it takes the top; -2^31 equals lo, is not below it, and
  // truncates to the minimum itself.
  EXPECT_EQ(saturating_cast<int32_t>(2147483648.0f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(saturating_cast<int32_t>(-2147483648.0f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(saturating_cast<int64_t>(1e30), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(saturating_cast<int64_t>(-1e30), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(saturating_cast<uint32_t>(-1.0f), 0u);
  // -0.5 is not below lo (0) and truncates to -0, which casts to 0.
  EXPECT_EQ(saturating_cast<uint32_t>(-0.5f), 0u);
  EXPECT_EQ(saturating_cast<uint8_t>(300.0), 255);
}

TEST(SaturatingRound, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(saturating_round<int32_t>(0.5f), 1);
  EXPECT_EQ(saturating_round<int32_t>(-0.5f), -1);
  // std::round takes 2.5 away from zero to 3, not to the even 2.
  EXPECT_EQ(saturating_round<int32_t>(2.5f), 3);
  EXPECT_EQ(saturating_round<int32_t>(1.49f), 1);
  EXPECT_EQ(saturating_round<int32_t>(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(SaturatingNarrow, ClampsToTheTargetRange) {
  constexpr int64_t big = int64_t{1} << 40;
  EXPECT_EQ(saturating_narrow<int32_t>(big), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(saturating_narrow<int32_t>(-big), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(saturating_narrow<int32_t>(-7), -7);
  // std::cmp_less compares -1 with the unsigned minimum 0 by value, so the result clamps to 0.
  EXPECT_EQ(saturating_narrow<uint32_t>(-1), 0u);
  EXPECT_EQ(saturating_narrow<uint32_t>(big), std::numeric_limits<uint32_t>::max());
  // The int64 maximum fits a uint64 and passes through unchanged.
  EXPECT_EQ(saturating_narrow<uint64_t>(std::numeric_limits<int64_t>::max()),
            static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
}

}  // namespace
}  // namespace quernel::base
