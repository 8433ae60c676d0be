/*
 * Checks the pull reader against JSON texts: integer reads at their 64-bit and narrower bounds,
 * refusal messages with the line and column they point at, string escapes and UTF-8 checks,
 * walking objects and arrays, validating skips, the nesting limit, sticky refusals and end checks.
 * Each test builds a Reader over a string that outlives it, since the reader borrows its text. It
 * then calls the reads in the order a record reader would and compares either the results or the
 * displayed error text.
 */
#include "json/reader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json/messages.h"

namespace quernel::json {
namespace {

// The error text with its position, as a caller shows it.
std::string failure(const Reader& reader) {
  // display_text appends the position, which error().message lacks: the expected strings below end
  // in "at line L column C", while tests that compare message alone omit it.
  return reader.failed() ? display_text(reader.error()) : "(no failure)";
}

// Each bound is paired with the text one past it. 9223372036854775808 is int64 max plus one, so it
// is refused, while -9223372036854775808 still reads.
TEST(JsonReader, ReadsExactSixtyFourBitIntegers) {
  struct Case {
    std::string text;
    std::optional<int64_t> value;
  };
  const std::vector<Case> cases = {
      {"0", 0},
      {"-0", 0},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"  42 ", 42},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    // read_i64 with its default range; "  42 " passes because leading whitespace is skipped, and
    // trailing bytes are not checked until end_of_text is called.
    EXPECT_EQ(reader.read_i64(kExpectI64), c.value) << c.text;
  }
  Reader top("18446744073709551615");
  EXPECT_EQ(top.read_u64(kExpectU64), std::numeric_limits<uint64_t>::max());
  Reader over("18446744073709551616");
  // The magnitude overflows 64 bits, yet the refusal is "invalid value" quoting the digits, not a
  // malformed-number error.
  EXPECT_FALSE(over.read_u64(kExpectU64));
  EXPECT_EQ(over.error().message,
            "invalid value: integer `18446744073709551616`, expected an unsigned 64-bit integer");
}

// Columns show where refusals point. A wrong number or scalar points at its last byte (column 3
// for "1.5", 4 for "true"), while a sequence or map points at its opening bracket (column 1 for
// "[1]", column 2 for " {}" after the space).
TEST(JsonReader, NumbersOfTheWrongKindOrRangeAreRefusedWithTheirText) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"1.5", "invalid type: floating point `1.5`, expected a signed 32-bit integer at line 1 column 3"},
      {"1e3", "invalid type: floating point `1e3`, expected a signed 32-bit integer at line 1 column 3"},
      {"-2147483649", "invalid value: integer `-2147483649`, expected a signed 32-bit integer at line 1 column 11"},
      {"\"7\"", "invalid type: string \"7\", expected a signed 32-bit integer at line 1 column 3"},
      {"true", "invalid type: boolean `true`, expected a signed 32-bit integer at line 1 column 4"},
      {"null", "invalid type: null, expected a signed 32-bit integer at line 1 column 4"},
      {"[1]", "invalid type: sequence, expected a signed 32-bit integer at line 1 column 1"},
      {" {}", "invalid type: map, expected a signed 32-bit integer at line 1 column 2"},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    EXPECT_FALSE(reader.read_int<int32_t>(kExpectI32)) << c.text;
    EXPECT_EQ(failure(reader), c.message);
  }
  // The narrower types go through read_int, which passes T's own limits to read_i64 or read_u64,
  // so -1 and 256 fall outside [0, max] and are refused as values.
  Reader negative("-1");
  EXPECT_FALSE(negative.read_int<uint32_t>(kExpectU32));
  EXPECT_EQ(negative.error().message, "invalid value: integer `-1`, expected an unsigned 32-bit integer");
  Reader byte("256");
  EXPECT_FALSE(byte.read_int<uint8_t>(kExpectU8));
  EXPECT_EQ(byte.error().message, "invalid value: integer `256`, expected an unsigned byte");
}

// Excerpts are capped at 64 bytes plus an ellipsis, cut back to a character boundary. The number
// case shows 64 digits of the million, with the column at the last digit. "-" plus 64 ones plus
// ".5" is 67 bytes, so its excerpt is "-" and 63 ones. The string "a" plus 40 two-byte accents (80
// bytes) would be cut after 64 bytes, inside the 32nd accent, so only 31 are kept (63 bytes).
// Without the "a", the first 64 bytes are exactly 32 accents.
TEST(JsonReader, LongOffendingValuesAreQuotedByAnExcerpt) {
  const std::string ellipsis = "\u2026";
  const std::string e_acute = "\u00e9";
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += e_acute;
  std::string accents_cut;  // 63 bytes: the 64th would split a character
  for (int i = 0; i < 31; ++i) accents_cut += e_acute;
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {std::string(1000000, '7'), "invalid value: integer `" + std::string(64, '7') + ellipsis +
                                      "`, expected an unsigned 32-bit integer at line 1 column 1000000"},
      {std::string(64, '9'),
       "invalid value: integer `" + std::string(64, '9') + "`, expected an unsigned 32-bit integer at line 1 column 64"},
      {"-" + std::string(64, '1') + ".5", "invalid type: floating point `-" + std::string(63, '1') + ellipsis +
                                              "`, expected an unsigned 32-bit integer at line 1 column 67"},
      {"\"a" + accents + "\"", "invalid type: string \"a" + accents_cut + ellipsis +
                                   "\", expected an unsigned 32-bit integer at line 1 column 83"},
      {"\"" + accents + "\"", "invalid type: string \"" + accents.substr(0, 64) + ellipsis +
                               "\", expected an unsigned 32-bit integer at line 1 column 82"},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    EXPECT_FALSE(reader.read_int<uint32_t>(kExpectU32));
    EXPECT_EQ(failure(reader), c.message) << c.text.substr(0, 70);
  }
}

TEST(JsonReader, ResolvesEveryEscapeAndSurrogatePair) {
  Reader reader(R"("a\"b\\c\/d\b\f\n\r\t \u0041\u00e9\u20AC\ud83d\ude00\u0000")");
  const auto text = reader.read_string(kExpectString);
  ASSERT_TRUE(text) << failure(reader);
  EXPECT_EQ(*text, std::string("a\"b\\c/d\b\f\n\r\t A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") +
                       std::string(1, '\0'));
  // Without escapes the view points into the text itself.
  Reader direct(R"("plain")");
  const auto view = direct.read_string(kExpectString);
  ASSERT_TRUE(view);
  EXPECT_EQ(*view, "plain");
  // With no escape, read_string returns a view just past the opening quote in the reader's text,
  // with no copy into scratch.
  EXPECT_EQ(view->data(), direct.text().data() + 1);
}

TEST(JsonReader, RefusesMalformedStringsAtTheOffendingByte) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Columns are 1-based. An unterminated string points just past the end (column 4 of a 3-byte
  // text). A bad escape points at the offending byte ('x', 'G'). A lone surrogate points at its
  // last hex digit, or at the byte that should start the second escape (column 8). Raw tab and
  // newline are refused at the byte itself.
  const std::vector<Case> cases = {
      {R"("ab)", "unexpected end of text in a string at line 1 column 4"},
      {R"("a\x")", "invalid escape at line 1 column 4"},
      {R"("\u12G4")", "invalid \\u escape at line 1 column 6"},
      {R"("\udc00")", "unpaired surrogate in a \\u escape at line 1 column 7"},
      {R"("\ud800x")", "unpaired surrogate in a \\u escape at line 1 column 8"},
      {R"("\ud800\u0041")", "unpaired surrogate in a \\u escape at line 1 column 13"},
      {"\"a\tb\"", "control character in a string at line 1 column 3"},
      {"\"a\nb\"", "control character in a string at line 1 column 3"},
      {"\"ok \xC3\x28\"", "invalid UTF-8 in a string at line 1 column 5"},
      {"\"\xED\xA0\x80\"", "invalid UTF-8 in a string at line 1 column 2"},
      {"\"\xF4\x90\x80\x80\"", "invalid UTF-8 in a string at line 1 column 2"},
      {"\"\xC0\xAF\"", "invalid UTF-8 in a string at line 1 column 2"},
      {"\"abcdefghij\xFF\"", "invalid UTF-8 in a string at line 1 column 12"},
      {"\"\xE2\x82", "unexpected end of text in a string at line 1 column 4"},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    EXPECT_FALSE(reader.read_string(kExpectString)) << c.text;
    EXPECT_EQ(failure(reader), c.message) << c.text;
    // Skipping checks a string just as strictly.
    Reader skipping(c.text);
    EXPECT_FALSE(skipping.skip());
    EXPECT_EQ(failure(skipping), c.message) << c.text;
  }
}

TEST(JsonReader, WalksObjectsAndArraysInTextOrder) {
  Reader reader(R"( { "b" : [1, 2 ,3], "a\u0062" : {"x": null}, "c": "d" } )");
  std::vector<std::string> keys;
  std::vector<int64_t> numbers;
  std::string_view key;
  ASSERT_TRUE(reader.begin_object("a map"));
  while (reader.next_key(key)) {
    keys.emplace_back(key);
    if (key == "b") {
      ASSERT_TRUE(reader.begin_array("a sequence"));
      while (reader.next_element()) numbers.push_back(*reader.read_i64(kExpectI64));
    } else {
      // The other values, an object and a string, are discarded so the next key can be read.
      ASSERT_TRUE(reader.skip());
    }
  }
  EXPECT_FALSE(reader.failed()) << failure(reader);
  EXPECT_TRUE(reader.end_of_text());
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "ab", "c"}));
  EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2, 3}));
}

TEST(JsonReader, SkipValidatesWhatItDiscards) {
  struct Case {
    std::string text;
    std::string message;  // empty: the value skips
  };
  const std::vector<Case> cases = {
      {R"({"a":[1,{"b":[true,false,null,-0.5e+3,"s"]}],"c":{}})", ""},
      {"[]", ""},
      {R"({"a":[1,2,]})", "trailing comma at line 1 column 11"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {R"({1:2})", "key must be a string at line 1 column 2"},
      {R"([1 2])", "expected `,` or `]` at line 1 column 4"},
      {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
      {"[01]", "invalid number: leading zero at line 1 column 3"},
      {"[1.]", "invalid number at line 1 column 4"},
      {"[-]", "invalid number at line 1 column 3"},
      {"[1e]", "invalid number at line 1 column 4"},
      {"[tru]", "invalid literal at line 1 column 5"},
      {"[nul", "unexpected end of text at line 1 column 5"},
      {"[+1]", "expected value at line 1 column 2"},
      {"{\"a\":\n  [1,\n   x]}", "expected value at line 3 column 4"},
      {"{\"a\":[1", "unexpected end of text in an array at line 1 column 8"},
      {"{\"a\":1", "unexpected end of text in an object at line 1 column 7"},
      {"", "unexpected end of text at line 1 column 1"},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    const bool skipped = reader.skip();
    EXPECT_EQ(skipped, c.message.empty()) << c.text;
    if (!c.message.empty()) {
      EXPECT_EQ(failure(reader), c.message) << c.text;
    }
  }
}

// 128 nested arrays skip. The 129th bracket is refused, at column 129.
TEST(JsonReader, NestingBeyondTheLimitIsRefusedWithoutDeepRecursion) {
  const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The reader borrows its text: keep each one alive.
  const std::string limit_text = nested(kMaxDepth);
  Reader at_limit(limit_text);
  EXPECT_TRUE(at_limit.skip()) << failure(at_limit);
  const std::string over_text = nested(kMaxDepth + 1);
  Reader over(over_text);
  EXPECT_FALSE(over.skip());
  EXPECT_EQ(failure(over), "nesting deeper than 128 levels at line 1 column 129");
  // A huge nesting fails at the same place and costs no stack.
  const std::string huge_text(1'000'000, '[');
  Reader huge(huge_text);
  EXPECT_FALSE(huge.skip());
  // error().offset is zero-based, so offset 128 is the 129th bracket; the reader stops there in
  // the million-bracket text.
  EXPECT_EQ(huge.error().offset, static_cast<size_t>(kMaxDepth));
  // The limit counts every open container, also those the caller opened.
  const std::string mixed_text = "{\"a\":" + nested(kMaxDepth) + "}";
  Reader mixed(mixed_text);
  std::string_view key;
  ASSERT_TRUE(mixed.begin_object("a map"));
  ASSERT_TRUE(mixed.next_key(key));
  EXPECT_FALSE(mixed.skip());
  EXPECT_EQ(mixed.error().message, "nesting deeper than 128 levels");
  // A reader may be given a lower limit.
  const std::string lower_text = nested(4);
  // With a limit of 3, the fourth bracket is refused.
  Reader lower(lower_text, 3);
  EXPECT_FALSE(lower.skip());
  EXPECT_EQ(lower.error().message, "nesting deeper than 3 levels");
}

TEST(JsonReader, FirstRefusalSticksAndLaterCallsDoNothing) {
  // The "x" at column 6 is the first refusal. The later calls return false without moving, and
  // fail("later") leaves the stored error unchanged.
  Reader reader(R"({"a":x,"b":"also bad})");
  std::string_view key;
  ASSERT_TRUE(reader.begin_object("a map"));
  ASSERT_TRUE(reader.next_key(key));
  EXPECT_FALSE(reader.read_i64(kExpectI64));
  EXPECT_FALSE(reader.next_key(key));
  EXPECT_FALSE(reader.skip());
  reader.fail("later");
  EXPECT_EQ(failure(reader), "expected value at line 1 column 6");
}

TEST(JsonReader, SystemRefusalsPointAtTheLastByteConsumed) {
  // A key: its closing quote; a closed object: its brace.
  Reader reader("{\n \"key\":1}");
  std::string_view key;
  ASSERT_TRUE(reader.begin_object("a map"));
  ASSERT_TRUE(reader.next_key(key));
  reader.fail("refused key");
  EXPECT_EQ(failure(reader), "refused key at line 2 column 6");
  Reader closed("{\"a\":1}  ");
  ASSERT_TRUE(closed.begin_object("a map"));
  while (closed.next_key(key)) static_cast<void>(closed.skip());
  closed.fail("refused object");
  // Zero-based offset 6 is the closing brace; the two trailing spaces are not consumed by closing
  // the object.
  EXPECT_EQ(closed.error().offset, 6u);
}

TEST(JsonReader, EndChecksRefuseWhatFollows) {
  Reader trailing("{} x");
  ASSERT_TRUE(trailing.skip());
  // The "x" at column 4 follows whitespace, which end_of_text skips before refusing.
  EXPECT_FALSE(trailing.end_of_text());
  EXPECT_EQ(failure(trailing), "trailing characters at line 1 column 4");
  Reader spaces("[1] \n\t\r ");
  ASSERT_TRUE(spaces.skip());
  EXPECT_TRUE(spaces.end_of_text());
  Reader longer("[1,2]");
  ASSERT_TRUE(longer.begin_array("a sequence"));
  ASSERT_TRUE(longer.next_element());
  ASSERT_TRUE(longer.read_i64(kExpectI64));
  // After one element, end_array meets the comma at column 3 and refuses it as trailing
  // characters.
  EXPECT_FALSE(longer.end_array());
  EXPECT_EQ(failure(longer), "trailing characters at line 1 column 3");
  Reader more_keys(R"({"a":1,"b":2})");
  std::string_view key;
  ASSERT_TRUE(more_keys.begin_object("a map"));
  ASSERT_TRUE(more_keys.next_key(key));
  ASSERT_TRUE(more_keys.skip());
  // end_object meets the comma at column 7 and refuses it with "expected value".
  EXPECT_FALSE(more_keys.end_object());
  EXPECT_EQ(failure(more_keys), "expected value at line 1 column 7");
}

TEST(JsonReader, SkipRawReturnsTheValueText) {
  Reader reader(R"(  {"a": [1, "x"] } ,)");
  const auto raw = reader.skip_raw();
  ASSERT_TRUE(raw);
  // The raw text starts at the brace, after the leading spaces, keeps its inner whitespace, and
  // stops before the trailing comma.
  EXPECT_EQ(*raw, R"({"a": [1, "x"] })");
}

}  // namespace
}  // namespace quernel::json
