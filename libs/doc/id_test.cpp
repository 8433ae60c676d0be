/*
 * Tests the id, entity-reference, allocator and stamp types, mostly through their text forms. The
 * id tests cover spelling, reading under the kind letter with its range checks, the refusal texts,
 * and ordering and hashing by number. The allocator test checks that raise_to keeps the higher
 * mark for each kind and that raise lifts a single mark. The stamp test checks that DocStamp::next
 * draws consecutive values.
 */
#include "doc/id.h"

#include <string>
#include <type_traits>
#include <unordered_set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/allocator.h"
#include "doc/entity_ref.h"
#include "doc/rev.h"

namespace quernel::doc {
namespace {

TEST(Id, TextFormIsLetterAndDecimalNumber) {
  EXPECT_EQ(display_text(BlockId{7}), "b7");
  EXPECT_EQ(display_text(RouteLabelId{12}), "x12");
  EXPECT_EQ(display_text(BlockId{0}), "b0");
  // Formatting an id gives the same letter-and-number text; 4294967295 is UINT32_MAX, the highest
  // value an id holds.
  EXPECT_EQ(fmt::format("{} {} {} {} {}", PinId{1}, RouteId{2}, TextId{3}, AreaId{4}, ImageId{4294967295}),
            "p1 r2 t3 a4 i4294967295");
  EXPECT_EQ(debug_text(BlockId{7}), "b7");
  // Ids of different kinds neither convert nor compare, so a block id cannot be passed where a pin
  // id is wanted.
  static_assert(!std::is_convertible_v<BlockId, PinId>);
  static_assert(!std::equality_comparable_with<BlockId, PinId>);
}

TEST(Id, ReadsDigitsAfterItsOwnLetter) {
  struct Case {
    std::string_view text;
    std::uint32_t value;
  };
  // Leading zeros and one plus sign are accepted; the last case has twenty digits yet reads,
  // because only the value is capped, not the length.
  for (const Case c : {Case{"b7", 7}, Case{"b007", 7}, Case{"b+7", 7}, Case{"b0", 0}, Case{"b+0", 0},
                       Case{"b4294967295", 4294967295u}, Case{"b00000000004294967295", 4294967295u}}) {
    const auto id = read_id<BlockKind>(c.text);
    ASSERT_TRUE(id.has_value()) << c.text;
    EXPECT_EQ(id->value, c.value) << c.text;
  }
  EXPECT_EQ(read_id<RouteLabelKind>("x3"), RouteLabelId{3});
  EXPECT_EQ(display_text(*read_id<BlockKind>("b+007")), "b7");
}

TEST(Id, RefusalKeepsTheWholeTextAndTheKind) {
  // Refused: empty text, a letter or sign with no digit, a wrong case or letter, spaces anywhere,
  // two signs, values past UINT32_MAX, trailing characters, and non-ASCII bytes.
  for (const std::string_view text : {"", "b", "b+", "b-", "b-1", "B7", " b7", "b7 ", "b 7", "p7", "b++7", "b+-7",
                                      "b4294967296", "b99999999999", "b7x", "b0x1", "b\xc2\xb2"}) {
    const auto id = read_id<BlockKind>(text);
    ASSERT_FALSE(id.has_value()) << text;
    EXPECT_EQ(id.error(), (BadId{std::string(text), "block"}));
  }
  EXPECT_FALSE(read_id<RouteLabelKind>("r3").has_value());
}

TEST(Id, RefusalAndExpectationTexts) {
  EXPECT_EQ(display_text(read_id<BlockKind>("q9").error()), "\"q9\" does not name a block id");
  // The route-label kind word is hyphenated, and the quoted text escapes the quote, the backslash
  // and control characters.
  EXPECT_EQ(fmt::format("{}", read_id<RouteLabelKind>("a\"\\\n\t\x1b").error()),
            R"("a\"\\\n\t\u{1b}" does not name a route-label id)");
  EXPECT_EQ(id_expectation<BlockKind>(), "a block id, spelled \"b7\"");
  EXPECT_EQ(id_expectation<AreaKind>(), "a area id, spelled \"a7\"");
  EXPECT_EQ(id_expectation<ImageKind>(), "a image id, spelled \"i7\"");
  EXPECT_EQ(id_expectation<RouteLabelKind>(), "a route-label id, spelled \"x7\"");
}

TEST(Id, OrdersAndHashesByNumber) {
  EXPECT_LT(BlockId{2}, BlockId{10});
  // The two PinId{1} values hash and compare equal, so the set keeps two members.
  std::unordered_set<PinId> set{PinId{1}, PinId{1}, PinId{3}};
  EXPECT_EQ(set.size(), 2u);
}

TEST(EntityRef, DisplayTextsOfEveryVariant) {
  AssetHash hash;
  hash.bytes[0] = 0xab;
  hash.bytes[31] = 0x01;
  EXPECT_EQ(display_text(EntityRef{}), "document");
  EXPECT_EQ(display_text(EntityRef{BlockId{3}}), "block b3");
  EXPECT_EQ(display_text(EntityRef{PinId{4}}), "pin p4");
  EXPECT_EQ(display_text(EntityRef{RouteId{5}}), "route r5");
  EXPECT_EQ(display_text(EntityRef{RouteLabelId{2}}), "route-label x2");
  EXPECT_EQ(display_text(EntityRef{TextId{6}}), "text t6");
  EXPECT_EQ(display_text(EntityRef{AreaId{7}}), "area a7");
  EXPECT_EQ(display_text(EntityRef{ImageId{8}}), "image i8");
  // An asset hash shows as 64 hex digits: byte 0 as ab, the 30 zero bytes between as 60 zeros, and
  // byte 31 as 01.
  EXPECT_EQ(display_text(EntityRef{hash}), "asset ab" + std::string(60, '0') + "01");
}

TEST(Allocator, RaiseToKeepsTheHigherMarkPerKind) {
  Allocator a{.blocks = 5, .pins = 2, .images = 1};
  // For each kind the higher mark wins: blocks keep 5 over 3, pins take 9 over 2, texts rise from
  // 0 to 4, and images keep 1 over 0.
  a.raise_to(Allocator{.blocks = 3, .pins = 9, .texts = 4});
  EXPECT_EQ(a, (Allocator{.blocks = 5, .pins = 9, .texts = 4, .images = 1}));
  const Allocator before = a;
  // A default allocator lowers nothing.
  a.raise_to(Allocator{});
  EXPECT_EQ(a, before);

  a.raise(RouteLabelId{7});
  // raise lifts one kind's mark only when the id is higher: route labels go to 7, while blocks
  // stay at 5 because 2 is lower.
  a.raise(BlockId{2});
  EXPECT_EQ(a.mark<RouteLabelKind>(), 7u);
  EXPECT_EQ(a.mark<BlockKind>(), 5u);
  EXPECT_EQ(debug_text(a),
            "Allocator { blocks: 5, pins: 9, routes: 0, route_labels: 7, texts: 4, areas: 0, images: 1 }");
}

TEST(DocStamp, EachDrawIsOneMoreThanTheLast) {
  const DocStamp a = DocStamp::next();
  const DocStamp b = DocStamp::next();
  // Discarded, yet this draw still counts, so d is a + 3; only differences between draws are
  // checked, not absolute values.
  DocStamp::next();
  const DocStamp d = DocStamp::next();
  EXPECT_EQ(b.value, a.value + 1);
  EXPECT_EQ(d.value, a.value + 3);
  EXPECT_EQ(debug_text(DocStamp{12}), "DocStamp(12)");
  EXPECT_EQ(debug_text(Rev{5}), "Rev(5)");
}

}  // namespace
}  // namespace quernel::doc
