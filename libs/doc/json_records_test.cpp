/*
 * Tests the record JSON forms. Default records must write as "{}" and read from an empty object or
 * an empty array. Only the fields that differ from their defaults are written, down into nested
 * values. Fully populated records must read back equal. Keys may come in any order or as a
 * positional array, and unknown keys are skipped. Each kind of bad input must give its exact
 * refusal and position.
 */
#include "doc/json_records.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/testing/json_read.h"

namespace quernel::doc {
namespace {

using testing::read_failure;
using testing::read_value;

// The hash has every byte set to b, so its text is one two-digit hex pair repeated, as the loop
// further down builds for 0x1f.
AssetHash hash_of_byte(std::uint8_t b) {
  AssetHash hash;
  hash.bytes.fill(b);
  return hash;
}

// Every field is set away from its default, so that each Block key appears in the written text.
Block full_block() {
  Block block;
  block.parent = BlockId{3};
  block.rect = GridRect{{-4, 5}, {8, 9}};
  block.locked = true;
  block.role = Role::Accent5;
  block.icon = Icon{hash_of_byte(0x1f), ScreenRect{{FracVal{1}, FracVal{2}}, {FracVal{3}, FracVal{4}}}};
  // The quote and newline in the name test string escaping.
  block.title = Label{"Adder \"main\"\n", LabelSide::Bottom, FracVal{-25165824}, true};
  // With the default offset and hidden false, only name and side of this label are written.
  block.type_label = Label{"Add", LabelSide::Center, FracVal{}, false};
  return block;
}

// The tag holds a non-ASCII character, to check UTF-8 text through a round trip.
Pin full_pin() {
  return Pin{BlockId{1}, "in_0", "bit", "t\u00e9g", true, GridRect{{-9, 0}, {4, 2}},
             PinSlot{PinSide::East, 3}, PinDir::Output, Role::Accent2, true};
}

Route full_route() {
  // The third waypoint is all defaults and is still written as "{}", because the list itself is
  // not default.
  return Route{BlockId{1}, "sum", Role::Accent1, {{{1, 2}, false}, {{3, 4}, true}, {}}, PinId{5}, PinId{6}};
}

TEST(JsonRecords, DefaultRecordsWriteAsEmptyObjectsAndReadFromEitherForm) {
  EXPECT_EQ(to_json(Block{}), "{}");
  EXPECT_EQ(to_json(Pin{}), "{}");
  EXPECT_EQ(to_json(Route{}), "{}");
  EXPECT_EQ(to_json(RouteLabel{}), "{}");
  EXPECT_EQ(to_json(Text{}), "{}");
  EXPECT_EQ(to_json(Area{}), "{}");
  EXPECT_EQ(to_json(Image{}), "{}");
  EXPECT_EQ(to_json(Label{}), "{}");
  EXPECT_EQ(to_json(Icon{}), "{}");
  // Whitespace inside the empty array must also be accepted.
  for (const char* text : {"{}", "[]", " [ ] "}) {
    EXPECT_EQ(read_value<Block>(text), Block{});
    EXPECT_EQ(read_value<Pin>(text), Pin{});
    EXPECT_EQ(read_value<Route>(text), Route{});
    EXPECT_EQ(read_value<Text>(text), Text{});
    EXPECT_EQ(read_value<Image>(text), Image{});
  }
}

TEST(JsonRecords, OmissionRuleKeepsOnlyFieldsThatDiffer) {
  Pin inout;
  inout.dir = PinDir::InOut;
  EXPECT_EQ(to_json(inout), R"({"dir":"InOut"})");
  Pin east;
  east.slot.side = PinSide::East;
  // Nested values follow the same rule: only the slot's side is written, not its zero offset.
  EXPECT_EQ(to_json(east), R"({"slot":{"side":"East"}})");
  Block titled;
  titled.title.side = LabelSide::Bottom;
  EXPECT_EQ(to_json(titled), R"({"title":{"side":"Bottom"}})");
  Text wrapped;
  wrapped.width = NonZeroU32::make(12);
  EXPECT_EQ(to_json(wrapped), R"({"width":12})");
  std::string hex;
  for (int i = 0; i < 32; ++i) hex += "1f";
  // The expected text shows the keys in kBlockFields order, negative grid values kept, and
  // type_label written without its default offset and hidden flag.
  EXPECT_EQ(to_json(full_block()),
            R"({"parent":"b3","rect":{"top_left":{"x":-4,"y":5},"size":{"w":8,"h":9}},"locked":true,)"
            R"("role":"Accent5","icon":{"asset":")" +
                hex +
                R"(","rect":{"top_left":{"x":1,"y":2},"size":{"w":3,"h":4}}},)"
                R"("title":{"name":"Adder \"main\"\n","side":"Bottom","offset":-25165824,"hidden":true},)"
                R"("type_label":{"name":"Add","side":"Center"}})");
}

TEST(JsonRecords, EveryRecordReadsBackEqual) {
  EXPECT_EQ(read_value<Block>(to_json(full_block())), full_block());
  EXPECT_EQ(read_value<Pin>(to_json(full_pin())), full_pin());
  EXPECT_EQ(read_value<Route>(to_json(full_route())), full_route());
  const RouteLabel label{RouteId{9}, FracVal{-77}};
  EXPECT_EQ(read_value<RouteLabel>(to_json(label)), label);
  // The width is at the top of its accepted range, to check that the largest 32-bit value
  // round-trips.
  const Text text{BlockId{2}, "line one\nline two", GridPoint{-3, 4}, Role::Accent8, NonZeroU32::make(4294967295u)};
  EXPECT_EQ(read_value<Text>(to_json(text)), text);
  const Area area{BlockId{4}, GridRect{{1, 1}, {2, 2}}, Role::Accent6, Label{"Zone", LabelSide::Top, FracVal{5}, false}};
  EXPECT_EQ(read_value<Area>(to_json(area)), area);
  const Image image{BlockId{0}, hash_of_byte(0xee), ScreenRect{{FracVal{-1}, FracVal{0}}, {FracVal{9}, FracVal{9}}}};
  EXPECT_EQ(read_value<Image>(to_json(image)), image);
}

TEST(JsonRecords, ReadsKeysInAnyOrderArraysAndUnknownKeys) {
  Pin expected;
  expected.owner = BlockId{2};
  expected.name = "a";
  expected.dir = PinDir::Output;
  // The unknown "extra" key and its nested value are skipped, and the keys arrive out of declared
  // order.
  EXPECT_EQ(read_value<Pin>(R"({"dir":"Output","extra":{"x":[1,{"y":null}]},"name":"a","owner":"b2"})"), expected);
  // The array form fills owner through dir by position. The empty strings, false and {} are the
  // defaults, and port_accent and flip_lr stay default because no elements are left for them.
  EXPECT_EQ(read_value<Pin>(R"(["b2","a","","",false,{},{},"Output"])"), expected);
  Text text;
  text.width = NonZeroU32::make(3);
  EXPECT_EQ(read_value<Text>(R"({"width":3})"), text);
  // A null width reads as no width, which equals a default Text.
  EXPECT_EQ(read_value<Text>(R"({"width":null})"), Text{});
  Block iconless;
  // An empty icon object reads as the default Icon, so the block equals one that was never given
  // an icon.
  EXPECT_EQ(read_value<Block>(R"({"icon":{}})"), iconless);
}

// Each failure is computed while the table is built, and then compared with its message.
TEST(JsonRecords, RefusalsCarryTheRecordMessages) {
  struct Case {
    std::string got;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {read_failure<Pin>(R"({"owner":"b1","owner":"b2"})"), "duplicate field `owner` at line 1 column 21"},
      {read_failure<Pin>(R"(["b1","n","t","g",false,{},{},"Input","Accent0",false,1])"),
       "trailing characters at line 1 column 54"},
      {read_failure<Block>(R"("b1")"), "invalid type: string \"b1\", expected struct Block at line 1 column 4"},
      {read_failure<Pin>("1"), "invalid type: integer `1`, expected struct Pin at line 1 column 1"},
      {read_failure<Route>("true"), "invalid type: boolean `true`, expected struct Route at line 1 column 4"},
      {read_failure<RouteLabel>("null"), "invalid type: null, expected struct RouteLabel at line 1 column 4"},
      {read_failure<Text>("0"), "invalid type: integer `0`, expected struct Text at line 1 column 1"},
      {read_failure<Area>("\"\""), "invalid type: string \"\", expected struct Area at line 1 column 2"},
      {read_failure<Image>("2.5"), "invalid type: floating point `2.5`, expected struct Image at line 1 column 3"},
      {read_failure<Block>(R"({"title":7})"), "invalid type: integer `7`, expected struct Label at line 1 column 10"},
      {read_failure<Block>(R"({"icon":"none"})"),
       "invalid type: string \"none\", expected struct Icon at line 1 column 14"},
      {read_failure<Text>(R"({"width":0})"),
       "invalid value: integer `0`, expected a non-zero unsigned 32-bit integer at line 1 column 10"},
      {read_failure<Text>(R"({"width":-3})"),
       "invalid value: integer `-3`, expected a non-zero unsigned 32-bit integer at line 1 column 11"},
      {read_failure<Text>(R"({"width":4294967296})"),
       "invalid value: integer `4294967296`, expected a non-zero unsigned 32-bit integer at line 1 column 19"},
      {read_failure<Text>(R"({"width":1.5})"),
       "invalid type: floating point `1.5`, expected a non-zero unsigned 32-bit integer at line 1 column 12"},
      {read_failure<Text>(R"({"width":"3"})"),
       "invalid type: string \"3\", expected a non-zero unsigned 32-bit integer at line 1 column 12"},
      {read_failure<Route>(R"({"waypoints":{}})"), "invalid type: map, expected a sequence at line 1 column 14"},
      {read_failure<Route>(R"({"waypoints":[{"pos":{"x":1048577}}]})"),
       "coordinate 1048577 is outside the document extent (±1048576) at line 1 column 34"},
      {read_failure<Route>(R"({"from":"b1"})"), "\"b1\" does not name a pin id at line 1 column 12"},
      {read_failure<Pin>(R"({"name":"\ud800"})"), "unpaired surrogate in a \\u escape at line 1 column 16"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
}  // namespace quernel::doc
