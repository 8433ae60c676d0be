/*
 * Tests read_struct through a Point reader whose callback fills one field per call, then checks
 * the exact error text, with line and column, for malformed input. The variant tests cover both
 * the bare-name form and the single-key object form, and how unknown_variant lists the valid
 * names.
 */
#include "json/struct_reader.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::json {
namespace {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

constexpr std::array<std::string_view, 2> kPointFields = {"x", "y"};

// The callback gets the index of each key in kPointFields, or each array position. Returning false
// aborts the read and leaves the integer error on the reader.
std::optional<Point> read_point(Reader& reader) {
  Point point;
  const auto seen = read_struct(reader, "struct Point", kPointFields, [&](size_t field) {
    auto value = reader.read_int<int32_t>(kExpectI32);
    if (!value) return false;
    (field == 0 ? point.x : point.y) = *value;
    return true;
  });
  if (!seen) return std::nullopt;
  return point;
}

TEST(StructReader, ReadsObjectsAndArraysOfFieldValues) {
  struct Case {
    std::string text;
    Point point;
  };
  // Unknown keys like "z" are skipped along with everything nested in them, and keys may come in
  // any order. An array fills fields by position, so "[3]" leaves y at 0.
  const std::vector<Case> cases = {
      {"{}", {0, 0}},
      {"[]", {0, 0}},
      {R"({"y":2,"x":1})", {1, 2}},
      {R"({"x":1,"z":{"deep":[1,2,{"q":null}]}})", {1, 0}},
      {"[3]", {3, 0}},
      {"[3, 4]", {3, 4}},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    const auto point = read_point(reader);
    ASSERT_TRUE(point) << c.text << ": " << display_text(reader.error());
    EXPECT_EQ(*point, c.point) << c.text;
  }
}

TEST(StructReader, RefusesRepeatsSurplusValuesAndOtherTypes) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Each column is the last byte of the offending token. In {"x":1,"x":2}, byte 10 is the closing
  // quote of the second key; in "[3,4,5]", byte 5 is the comma after the second value.
  const std::vector<Case> cases = {
      {R"({"x":1,"x":2})", "duplicate field `x` at line 1 column 10"},
      {"[3,4,5]", "trailing characters at line 1 column 5"},
      {R"("x")", "invalid type: string \"x\", expected struct Point at line 1 column 3"},
      {"7", "invalid type: integer `7`, expected struct Point at line 1 column 1"},
      {"null", "invalid type: null, expected struct Point at line 1 column 4"},
      {R"({"x":1,"z":[1,}})", "expected value at line 1 column 15"},
      {R"({"x":1.0})", "invalid type: floating point `1.0`, expected a signed 32-bit integer at line 1 column 8"},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    EXPECT_FALSE(read_point(reader)) << c.text;
    EXPECT_EQ(display_text(reader.error()), c.message) << c.text;
  }
}

TEST(StructReader, ReportsWhichFieldsAppeared) {
  Reader reader(R"({"y":0})");
  // The callback only skips each value, so the result reflects presence alone. y is index 1, and
  // the expected 2 equals 1 << 1.
  const auto seen = read_struct(reader, "struct Point", kPointFields,
                                [&](size_t) { return reader.skip(); });
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, 2u);
}

TEST(VariantReader, ReadsNamesAndSingleKeyObjects) {
  constexpr std::array<std::string_view, 2> sides = {"West", "East"};
  struct Case {
    std::string text;
    std::optional<size_t> index;
    std::string message;
  };
  // Names match case-sensitively. The object form takes exactly one key whose value is null, so
  // the comma at column 13 is refused.
  const std::vector<Case> cases = {
      {R"("East")", 1, ""},
      {R"({"East":null})", 1, ""},
      {R"( { "West" : null } )", 0, ""},
      {R"("east")", std::nullopt, "unknown variant `east`, expected `West` or `East` at line 1 column 6"},
      {R"({"East":0})", std::nullopt, "invalid type: integer `0`, expected null at line 1 column 9"},
      {R"({"East":null,"West":null})", std::nullopt, "expected value at line 1 column 13"},
      {R"({})", std::nullopt, "expected value at line 1 column 2"},
      {R"(1)", std::nullopt, "invalid type: integer `1`, expected enum PinSide at line 1 column 1"},
  };
  for (const auto& c : cases) {
    Reader reader(c.text);
    EXPECT_EQ(read_variant(reader, "enum PinSide", sides), c.index) << c.text;
    if (!c.message.empty()) {
      EXPECT_EQ(display_text(reader.error()), c.message) << c.text;
    }
  }
}

TEST(VariantReader, ListsTheValidNames) {
  constexpr std::array<std::string_view, 1> one = {"A"};
  constexpr std::array<std::string_view, 3> three = {"Top", "Center", "Bottom"};
  // The wording follows the count: one name, two names joined by "or", three or more as "one of",
  // and none as a fixed phrase.
  EXPECT_EQ(unknown_variant("x", one), "unknown variant `x`, expected `A`");
  EXPECT_EQ(unknown_variant("x", three), "unknown variant `x`, expected one of `Top`, `Center`, `Bottom`");
  EXPECT_EQ(unknown_variant("x", {}), "unknown variant `x`, expected there are no variants");
}

}  // namespace
}  // namespace quernel::json
