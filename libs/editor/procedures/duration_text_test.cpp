#include "editor/procedures/duration_text.h"

#include <string>

#include <gtest/gtest.h>

namespace quernel::editor::procedures {
namespace {

TEST(DurationText, LargestWholeUnitWithThreeDecimalsCut) {
  using std::chrono::nanoseconds;
  struct Case {
    long long ns;
    std::string text;
  };
  const Case cases[] = {
      {0, "0ns"},
      {999, "999ns"},
      {1'000, "1.000\u00b5s"},
      {12'345, "12.345\u00b5s"},
      {999'999, "999.999\u00b5s"},
      {6'412'999, "6.412ms"},
      {1'000'000'000, "1.000s"},
      {11'999'999'999, "11.999s"},
      {125'000'000'000, "125.000s"},
      {-5, "-5ns"},
  };
  for (const Case& c : cases) EXPECT_EQ(duration_text(nanoseconds(c.ns)), c.text) << c.ns;
}

}  // namespace
}  // namespace quernel::editor::procedures
