/*
 * Checks validate_utf8 against text that is good, bad at each byte position, out of range or cut
 * short, and checks the two message forms display_text writes.
 */
#include "base/utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::base {
namespace {

TEST(Utf8, NamesTheFirstBadSequenceAndItsLength) {
  struct Case {
    std::string bytes;
    std::optional<Utf8Error> error;
  };
  // An error's length counts the bytes up to the failing one: a bad lead or an out-of-bound second
  // byte gives 1, a bad third continuation gives 3, and a cut-short tail gives none.
  const std::vector<Case> cases = {
      {"plain \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", std::nullopt},
      {"", std::nullopt},
      {"ab\xFF", Utf8Error{2, 1}},
      {"\x80", Utf8Error{0, 1}},
      {"\xC0\x80", Utf8Error{0, 1}},         // overlong lead
      {"a\xC3(", Utf8Error{1, 1}},           // bad first continuation
      {"\xE2\x82(", Utf8Error{0, 2}},        // bad second continuation
      {"\xF0\x9F\x98(", Utf8Error{0, 3}},    // bad third continuation
      {"\xED\xA0\x80", Utf8Error{0, 1}},     // surrogate
      {"\xE0\x80\x80", Utf8Error{0, 1}},     // overlong three-byte form
      {"\xF4\x90\x80\x80", Utf8Error{0, 1}}, // above U+10FFFF
      {"ok\xE2\x82", Utf8Error{2, std::nullopt}},
      {"\xF0", Utf8Error{0, std::nullopt}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(validate_utf8(c.bytes), c.error) << testing::PrintToString(c.bytes);
  }
  EXPECT_EQ(display_text(Utf8Error{3, 2}), "invalid utf-8 sequence of 2 bytes from index 3");
  EXPECT_EQ(display_text(Utf8Error{5, std::nullopt}), "incomplete utf-8 byte sequence from index 5");
}

}  // namespace
}  // namespace quernel::base
