/*
 * Tests validate_utf8, which reports the first bad sequence as a byte index plus a length, and
 * position_of, which maps a byte offset to a one-based line and column.
 */
#include "json/utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json/error.h"

namespace quernel::json {
namespace {

TEST(Utf8, NamesTheFirstBadSequenceAndItsLength) {
  struct Case {
    std::string bytes;
    std::optional<Utf8Error> error;
  };
  // The length counts the bytes accepted before the failing one, so a bad third continuation gives
  // 3. A second byte outside its allowed range (overlong, surrogate, above U+10FFFF) gives 1. An
  // empty length means the text ended mid-sequence.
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
  EXPECT_EQ(to_string(Utf8Error{3, 2}), "invalid utf-8 sequence of 2 bytes from index 3");
  EXPECT_EQ(to_string(Utf8Error{5, std::nullopt}), "incomplete utf-8 byte sequence from index 5");
}

TEST(ErrorPosition, CountsLinesFromOneAndColumnsThroughTheByte) {
  const std::string text = "ab\ncd\n\nef";
  EXPECT_EQ(position_of(text, 0), (Position{1, 1}));
  EXPECT_EQ(position_of(text, 2), (Position{1, 3}));  // the line feed ends line 1
  EXPECT_EQ(position_of(text, 3), (Position{2, 1}));
  EXPECT_EQ(position_of(text, 6), (Position{3, 1}));
  EXPECT_EQ(position_of(text, 8), (Position{4, 2}));
  EXPECT_EQ(position_of(text, 9), (Position{4, 3}));  // just past the end
  EXPECT_EQ(position_of("", 0), (Position{1, 1}));
  const Error error{.message = "bad", .offset = 3, .position = {2, 1}};
  EXPECT_EQ(error.to_string(), "bad at line 2 column 1");
}

}  // namespace
}  // namespace quernel::json
