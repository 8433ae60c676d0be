/*
 * Tests parse_f32 on accepted forms, checking exact values and signs through overflow, underflow
 * and subnormals, and then on text it must refuse.
 */
#include "paint/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quernel::paint {
namespace {

TEST(Decimal, ReadsTheNumberForms) {
  struct Case {
    const char* text;
    float expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 16777217 is halfway between the floats 16777216 and 16777218, and the tie goes to the even
  // one. "-1e-50" underflows to a zero that keeps its sign, which signbit checks.
  const Case cases[] = {
      {"0", 0.0f},       {"-0", -0.0f},         {"+1.5", 1.5f},      {"3.", 3.0f},
      {".25", 0.25f},    {"1e3", 1000.0f},      {"1E+3", 1000.0f},   {"25e-1", 2.5f},
      {"0.1", 0.1f},     {"16777217", 16777216.0f},  // rounds to nearest even
      {"inf", inf},      {"-Infinity", -inf},   {"INF", inf},
      {"3.4028236e38", inf},  // past the float range
      {"1e999999999999999999999", inf},
      {"-1e-50", -0.0f}, {"0.000000000000000000000000000000000000000000000001e-10", 0.0f},
      {"1e-40", 1e-40f},  {"1e-45", 1e-45f},  // subnormals stay
      {"000000000000000000000000000000000000000000000000001e-2", 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = parse_f32(c.text);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, c.expected);
    EXPECT_EQ(std::signbit(*v), std::signbit(c.expected));
  }
  const auto nan = parse_f32("NaN");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(Decimal, RefusesEverythingElse) {
  // Surrounding blanks, hex, a comma, a suffix letter, a doubled sign, and a lone sign, point or
  // exponent are all refused.
  const char* refused[] = {"", "+", "-", ".", "e5", "1e", "1e+", "1.2.3", " 1", "1 ",
                           "0x10", "1,5", "infinit", "nan1", "--1", "1f"};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_f32(text));
  }
}

}  // namespace
}  // namespace quernel::paint
