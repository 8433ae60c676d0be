/*
 * Tests how the document's value types are spelled in JSON. Writing omits every field equal to its
 * default. Reading accepts objects or positional arrays and fills in missing fields. Malformed or
 * out-of-range text is refused with a message that carries its line and column. Values at their
 * range limits survive a write and read round trip.
 */
#include "doc/json_values.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/testing/json_read.h"

namespace quernel::doc {
namespace {

using testing::read_failure;
using testing::read_value;

TEST(JsonValues, WritesOnlyKeysThatDifferFromTheDefault) {
  EXPECT_EQ(to_json(GridPoint{}), "{}");
  EXPECT_EQ(to_json(PinSlot{}), "{}");
  EXPECT_EQ(to_json(Waypoint{}), "{}");
  EXPECT_EQ(to_json(ScreenRect{}), "{}");
  // The top-left point is at its default (0,0) and drops out entirely, while the size keeps both w
  // and h because neither is 0.
  EXPECT_EQ(to_json(GridRect{{0, 0}, {4, 4}}), R"({"size":{"w":4,"h":4}})");
  EXPECT_EQ(to_json(GridPoint{29, -29}), R"({"x":29,"y":-29})");
  // West is the default side, so only the offset appears; with East and a zero offset it is the
  // other way round, and the side is spelled as a bare string.
  EXPECT_EQ(to_json(PinSlot{PinSide::West, 2}), R"({"offset":2})");
  EXPECT_EQ(to_json(PinSlot{PinSide::East, 0}), R"({"side":"East"})");
  EXPECT_EQ(to_json(Waypoint{{12, 35}, true}), R"({"pos":{"x":12,"y":35},"locked":true})");
  // Fixed-point fields drop out one by one: top_left keeps only y, and size keeps only w.
  EXPECT_EQ(to_json(ScreenRect{{FracVal{0}, FracVal{-1}}, {FracVal{25165824}, FracVal{0}}}),
            R"({"top_left":{"y":-1},"size":{"w":25165824}})");
  // Ids are written as strings: the kind letter followed by the number.
  EXPECT_EQ(to_json(BlockId{7}), R"("b7")");
  EXPECT_EQ(to_json(RouteLabelId{12}), R"("x12")");
  EXPECT_EQ(to_json(Role::Accent3), R"("Accent3")");
  EXPECT_EQ(to_json(PinDir::InOut), R"("InOut")");
  // from_pixels scales by 2^24 here: 1.5 pixels × 16777216 = 25165824, written as a bare integer.
  EXPECT_EQ(to_json(FracVal::from_pixels(1.5f)), "25165824");
  AssetHash hash;
  hash.bytes[0] = 0xAB;
  hash.bytes[31] = 0x01;
  // A hash is written as 64 lowercase hex characters, two per byte: byte 0 gives "ab", bytes 1 to
  // 30 give 60 zeros and byte 31 gives "01".
  EXPECT_EQ(to_json(hash), "\"ab" + std::string(60, '0') + "01\"");
}

TEST(JsonValues, ReadsObjectsArraysAndDefaults) {
  // An empty object or an empty array reads as the default, so every field is optional.
  EXPECT_EQ(read_value<GridPoint>("{}"), GridPoint{});
  EXPECT_EQ(read_value<GridRect>("{}"), GridRect{});
  EXPECT_EQ(read_value<PinSlot>("[]"), PinSlot{});
  EXPECT_EQ(read_value<Waypoint>("{}"), Waypoint{});
  EXPECT_EQ(read_value<ScreenRect>("[]"), ScreenRect{});
  // An array reads fields by position, and missing trailing fields keep their defaults, so [3]
  // gives x=3, y=0.
  EXPECT_EQ(read_value<GridPoint>("[3]"), (GridPoint{3, 0}));
  // Unknown keys such as z are skipped rather than refused.
  EXPECT_EQ(read_value<GridPoint>(R"({"x":1,"z":9})"), (GridPoint{1, 0}));
  // Keys may come in any order, and the extent itself, ±1048576, is accepted.
  EXPECT_EQ(read_value<GridPoint>(R"({"y":-1048576,"x":1048576})"), (GridPoint{1048576, -1048576}));
  EXPECT_EQ(read_value<GridRect>(R"([[1,2],[3,4]])"), (GridRect{{1, 2}, {3, 4}}));
  // The side may also be spelled as an object with one key and a null value, as the PinSide checks
  // below show.
  EXPECT_EQ(read_value<PinSlot>(R"({"offset":1048576,"side":{"East":null}})"), (PinSlot{PinSide::East, 1048576}));
  EXPECT_EQ(read_value<Waypoint>(R"({"locked":true})"), (Waypoint{{}, true}));
  EXPECT_EQ(read_value<PinSide>(R"("East")"), PinSide::East);
  EXPECT_EQ(read_value<PinSide>(R"({"East":null})"), PinSide::East);
  // The screen range ±2^48 is inclusive at both ends.
  EXPECT_EQ(read_value<FracVal>("281474976710656"), FracVal{281474976710656});
  EXPECT_EQ(read_value<FracVal>("-281474976710656"), FracVal{-281474976710656});
  EXPECT_EQ(read_value<BlockId>(R"("b7")"), BlockId{7});
  EXPECT_EQ(read_value<BlockId>(R"("b\u0030")"), BlockId{0});
  // Uppercase hex is accepted on reading and written back in lowercase.
  const std::string upper = "\"" + std::string(62, 'A') + "0F\"";
  const auto hash = read_value<AssetHash>(upper);
  ASSERT_TRUE(hash);
  EXPECT_EQ(to_json(*hash), "\"" + std::string(62, 'a') + "0f\"");
}

// Each refusal must match its message word for word, and the column is the last character read
// when the fault was found. Range checks run once an object is fully read:
// {"x":2000000,"y":3000000} fails at column 25, its closing brace, and names x, the first field
// out of range. In the rect case the size fails at column 21, when its inner object closes and
// before top_left is read.
TEST(JsonValues, RefusalsCarryTheSystemsMessages) {
  struct Case {
    std::string got;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {read_failure<GridPoint>(R"({"x":1,"x":2})"), "duplicate field `x` at line 1 column 10"},
      {read_failure<GridPoint>("[3,4,5]"), "trailing characters at line 1 column 5"},
      {read_failure<GridPoint>(R"({"x":1048577})"),
       "coordinate 1048577 is outside the document extent (±1048576) at line 1 column 13"},
      {read_failure<GridPoint>(R"({"x":2000000,"y":3000000})"),
       "coordinate 2000000 is outside the document extent (±1048576) at line 1 column 25"},
      {read_failure<GridPoint>(R"({"x":0,"y":-1048577})"),
       "coordinate -1048577 is outside the document extent (±1048576) at line 1 column 20"},
      {read_failure<GridPoint>("\"x\""),
       "invalid type: string \"x\", expected struct RawGridPoint at line 1 column 3"},
      {read_failure<GridSize>(R"({"w":-1})"),
       "invalid value: integer `-1`, expected an unsigned 32-bit integer at line 1 column 7"},
      {read_failure<GridSize>(R"({"w":5,"h":1048577})"),
       "extent 1048577 exceeds the document extent (1048576) at line 1 column 19"},
      {read_failure<GridSize>("7"), "invalid type: integer `7`, expected struct RawGridSize at line 1 column 1"},
      {read_failure<GridRect>(R"({"size":{"w":1048577},"top_left":{"x":1048577}})"),
       "extent 1048577 exceeds the document extent (1048576) at line 1 column 21"},
      {read_failure<GridRect>("true"), "invalid type: boolean `true`, expected struct GridRect at line 1 column 4"},
      {read_failure<PinSlot>(R"({"offset":1048577})"),
       "pin slot 1048577 is outside the document extent (1048576) at line 1 column 18"},
      {read_failure<PinSlot>("null"), "invalid type: null, expected struct RawPinSlot at line 1 column 4"},
      {read_failure<Waypoint>(R"({"locked":1})"), "invalid type: integer `1`, expected a boolean at line 1 column 11"},
      {read_failure<Waypoint>("[[1],false,3]"), "trailing characters at line 1 column 11"},
      {read_failure<ScreenPoint>(R"({"x":1.5})"),
       "invalid type: floating point `1.5`, expected a signed 64-bit integer at line 1 column 8"},
      {read_failure<ScreenSize>(R"({"w":281474976710657})"),
       "fixed-point value 281474976710657 is outside the screen range (±281474976710656) at line 1 column 20"},
      {read_failure<ScreenRect>("1"), "invalid type: integer `1`, expected struct ScreenRect at line 1 column 1"},
      {read_failure<FracVal>("9223372036854775808"),
       "invalid value: integer `9223372036854775808`, expected a signed 64-bit integer at line 1 column 19"},
      {read_failure<PinSide>(R"("east")"),
       "unknown variant `east`, expected `West` or `East` at line 1 column 6"},
      {read_failure<PinSide>(R"({"East":0})"), "invalid type: integer `0`, expected null at line 1 column 9"},
      {read_failure<Role>(R"("Accent9")"),
       "unknown variant `Accent9`, expected one of `Accent0`, `Accent1`, `Accent2`, `Accent3`, `Accent4`, "
       "`Accent5`, `Accent6`, `Accent7`, `Accent8` at line 1 column 9"},
      {read_failure<BlockId>("7"), "invalid type: integer `7`, expected a block id, spelled \"b7\" at line 1 column 1"},
      {read_failure<AreaId>("[]"), "invalid type: sequence, expected a area id, spelled \"a7\" at line 1 column 1"},
      {read_failure<BlockId>(R"("q9")"), "\"q9\" does not name a block id at line 1 column 4"},
      {read_failure<RouteLabelId>(R"("r3")"), "\"r3\" does not name a route-label id at line 1 column 4"},
      {read_failure<AssetHash>("\"" + std::string(63, '0') + "\""), "expected 64 hex bytes, received 63 at line 1 column 65"},
      {read_failure<AssetHash>("\"0000g" + std::string(59, '0') + "\""),
       "invalid hex character: 'g' at line 1 column 66"},
      {read_failure<AssetHash>("5"), "invalid type: integer `5`, expected a string at line 1 column 1"},
  };
  // EXPECT_EQ keeps going after a mismatch, so one run reports every case that differs.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// Writing then reading gives back the same value at each range limit: coordinates at ±1048576, a
// zero width, the largest slot, screen values at ±2^48 and the largest 32-bit image id.
TEST(JsonValues, EveryValueWithinItsRangeReadsBackEqual) {
  const GridRect rect{{-1048576, 1048576}, {0, 1048576}};
  EXPECT_EQ(read_value<GridRect>(to_json(rect)), rect);
  const PinSlot slot{PinSide::East, 1048576};
  EXPECT_EQ(read_value<PinSlot>(to_json(slot)), slot);
  const Waypoint corner{{-5, 7}, true};
  EXPECT_EQ(read_value<Waypoint>(to_json(corner)), corner);
  const ScreenRect screen{{FracVal{-281474976710656}, FracVal{3}}, {FracVal{281474976710656}, FracVal{1}}};
  EXPECT_EQ(read_value<ScreenRect>(to_json(screen)), screen);
  EXPECT_EQ(read_value<ImageId>(to_json(ImageId{4294967295u})), ImageId{4294967295u});
  for (const auto role : {Role::Accent0, Role::Accent4, Role::Accent8}) {
    EXPECT_EQ(read_value<Role>(to_json(role)), role);
  }
  for (const auto side : {LabelSide::Top, LabelSide::Center, LabelSide::Bottom}) {
    EXPECT_EQ(read_value<LabelSide>(to_json(side)), side);
  }
}

}  // namespace
}  // namespace quernel::doc
