/*
 * Checks the diagnostic texts against exact expected strings: escapes in strings and characters,
 * invalid bytes, and floats that read back.
 */
#include "base/debug_text.h"

#include <cmath>

#include <gtest/gtest.h>

namespace quernel::base {
namespace {

TEST(DebugText, QuotesAndEscapesStrings) {
  EXPECT_EQ(debug_quote("q9"), "\"q9\"");
  EXPECT_EQ(debug_quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(debug_quote("l\nt\tr\r"), "\"l\\nt\\tr\\r\"");
  // A length is given because the text starts with a NUL, where a plain char pointer would end it.
  EXPECT_EQ(debug_quote(std::string_view("\0\x1b", 2)), "\"\\0\\u{1b}\"");
  // The apostrophe is not escaped inside double quotes, and the two-byte character is kept as its
  // bytes.
  EXPECT_EQ(debug_quote("it's \xC3\xA9"), "\"it's \xC3\xA9\"");
  // 0xFF starts no UTF-8 sequence, so it shows as an escaped byte.
  EXPECT_EQ(debug_quote("\xFF"), "\"\\x{ff}\"");
}

TEST(DebugText, QuotesCharacters) {
  EXPECT_EQ(debug_char(U'g'), "'g'");
  EXPECT_EQ(debug_char(U'\''), "'\\''");
  EXPECT_EQ(debug_char(U'"'), "'\"'");
  EXPECT_EQ(debug_char(U'\n'), "'\\n'");
  EXPECT_EQ(debug_char(0x1b), "'\\u{1b}'");
  EXPECT_EQ(debug_char(0xE9), "'\xC3\xA9'");
}

TEST(DebugText, FloatsReadBack) {
  EXPECT_EQ(debug_float(1.5), "1.5");
  EXPECT_EQ(debug_float(1.0), "1.0");
  EXPECT_EQ(debug_float(-0.0), "-0.0");
  EXPECT_EQ(debug_float(0.1f), "0.1");
  EXPECT_EQ(debug_float(1e30), "1e+30");
  EXPECT_EQ(debug_float(std::nan("")), "NaN");
}

}  // namespace
}  // namespace quernel::base
