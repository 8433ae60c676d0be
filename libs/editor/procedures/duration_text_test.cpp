/*
 * Checks that durations print in the largest whole unit with three cut decimals, and that the
 * reader takes back what is printed and refuses other text.
 */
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
  // 6'412'999 ns prints 6.412ms, not 6.413ms, because the digits are cut. Below 1000 ns, and for
  // negatives, whole nanoseconds print.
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

TEST(DurationText, ReadsBackWhatItPrints) {
  using std::chrono::nanoseconds;
  for (const long long ns : {0LL, 999LL, 1'000LL, 12'345LL, 6'412'000LL, 11'999'000'000LL, 125'000'000'000LL}) {
    // The text after the duration must come back untouched as the rest.
    const std::string line = duration_text(nanoseconds(ns)) + ", 7 nodes";
    const auto read = read_duration_text(line);
    ASSERT_TRUE(read) << ns;
    EXPECT_EQ(read->value, nanoseconds(ns));
    EXPECT_EQ(read->rest, ", 7 nodes");
  }
}

TEST(DurationText, ReadsOtherDecimalsAndRefusesWhatIsNoDuration) {
  using std::chrono::nanoseconds;
  struct Case {
    std::string text;
    long long ns;
  };
  // 2.0000005ms is half a nanosecond past 2 ms and cuts to 2'000'000. 9223372036ms still fits in
  // 64-bit nanoseconds.
  const Case read[] = {
      {"3ms", 3'000'000},
      {"1.5s", 1'500'000'000},
      {"2.0000005ms", 2'000'000},  // cut below a nanosecond
      {"0.000000001s", 1},
      {"9223372036ms", 9'223'372'036'000'000},
  };
  for (const Case& c : read) {
    const auto got = read_duration_text(c.text);
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(got->value, nanoseconds(c.ns)) << c.text;
    EXPECT_EQ(got->rest, "") << c.text;
  }
  // Refused: no digit, a sign, a point without digits on both sides, a fraction of a nanosecond, a
  // space, an unknown unit, the not-available line, overflow, and ten decimals.
  for (const std::string text : {"", "ms", "-5ns", "1.ms", ".5ms", "1.5ns", "4 ms", "3m", "n/a (0 frames)",
                                 "9223372037s", "99999999999999999999ns", "1.0000000001s"})
    EXPECT_FALSE(read_duration_text(text)) << text;
}

}  // namespace
}  // namespace quernel::editor::procedures
