/*
 * Tests that a failed assertion reports its file, line, formatted message and condition, that the
 * debug form stops only in debug builds, and that a holding condition never formats its message.
 */
#include "base/assert.h"

#include <gtest/gtest.h>

namespace quernel::base {
namespace {

int counted(int& calls) {
  ++calls;
  return calls;
}

TEST(AssertDeathTest, NamesTheFileLineMessageAndCondition) {
  const int slot = 7;
  EXPECT_DEATH(QUERNEL_ASSERT(slot < 3, "slot {} is within the block", slot),
               "invariant failed at .*assert_test\\.cpp:[0-9]+: slot 7 is within the block \\(slot < 3\\)");
}

TEST(AssertDeathTest, DebugFormStopsOnlyInDebugBuilds) {
  EXPECT_DEBUG_DEATH(QUERNEL_DEBUG_ASSERT(1 + 1 == 3, "arithmetic holds"), "arithmetic holds");
}

TEST(Assert, AHoldingConditionFormatsNothing) {
  int calls = 0;
  // counted would raise calls only if the message were formatted.
  QUERNEL_ASSERT(true, "never formatted {}", counted(calls));
  QUERNEL_DEBUG_ASSERT(true, "never formatted {}", counted(calls));
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace quernel::base
