/*
 * Tests grid geometry: extent checks on raw points, sizes and pin slots, rectangle construction,
 * intersection and translation near the 32-bit limits, diagnostic texts, and enum name lookup with
 * default values.
 */
#include "doc/grid.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/pin_slot.h"
#include "doc/waypoint.h"

namespace quernel::doc {
namespace {

constexpr std::int32_t i32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t i32_max = std::numeric_limits<std::int32_t>::max();

// Turns a checked result into its refusal message, or "accepted", so that a failing EXPECT_EQ
// shows the text.
std::string refusal(const auto& result) { return result.has_value() ? "accepted" : display_text(result.error()); }

TEST(ExtentChecks, AcceptTheBoundsAndNameTheFirstValueOutside) {
  // Both bounds themselves are accepted.
  EXPECT_EQ(checked(RawGridPoint{1048576, -1048576}), (GridPoint{1048576, -1048576}));
  EXPECT_EQ(refusal(checked(RawGridPoint{1048577, 0})),
            "coordinate 1048577 is outside the document extent (±1048576)");
  EXPECT_EQ(refusal(checked(RawGridPoint{0, -1048577})),
            "coordinate -1048577 is outside the document extent (±1048576)");
  EXPECT_EQ(refusal(checked(RawGridPoint{2000000, 3000000})),
            "coordinate 2000000 is outside the document extent (±1048576)");
  // The most negative 32-bit value is refused as it stands, not wrapped.
  EXPECT_EQ(refusal(checked(RawGridPoint{i32_min, 0})),
            fmt::format("coordinate {} is outside the document extent (±1048576)", i32_min));

  EXPECT_EQ(checked(RawGridSize{1048576, 0}), (GridSize{1048576, 0}));
  EXPECT_EQ(refusal(checked(RawGridSize{5, 1048577})), "extent 1048577 exceeds the document extent (1048576)");
  // w is tested before h, so the oversized w is the value named.
  EXPECT_EQ(refusal(checked(RawGridSize{4294967295u, 1048577})),
            "extent 4294967295 exceeds the document extent (1048576)");

  // Pin slot offsets share the 1048576 limit.
  EXPECT_EQ(checked(RawPinSlot{PinSide::East, 1048576}), (PinSlot{PinSide::East, 1048576}));
  EXPECT_EQ(refusal(checked(RawPinSlot{PinSide::West, 1048577})),
            "pin slot 1048577 is outside the document extent (1048576)");
}

TEST(GridRect, FromTwoPosTakesEitherOrderExactly) {
  // From (5,9) and (2,3) the top-left is (2,3) and the size is 5 - 2 = 3 by 9 - 3 = 6; swapping
  // the points gives the same.
  EXPECT_EQ(GridRect::from_two_pos(5, 9, 2, 3), (GridRect{{2, 3}, {3, 6}}));
  EXPECT_EQ(GridRect::from_two_pos(2, 3, 5, 9), (GridRect{{2, 3}, {3, 6}}));
  // The widest spans still fit the unsigned size.
  EXPECT_EQ(GridRect::from_two_pos(i32_max, i32_max, i32_min, i32_min),
            (GridRect{{i32_min, i32_min}, {4294967295u, 4294967295u}}));
}

TEST(GridRect, IntersectionOfOverlappingInteriorsOnly) {
  const GridRect a{{0, 0}, {4, 4}};
  struct Case {
    GridRect other;
    std::optional<GridRect> expected;
  };
  // A touching edge, or a zero-width rectangle lying on a's edge, gives no overlap, as the strict
  // comparisons in intersects require.
  const Case cases[] = {
      {{{4, 0}, {4, 4}}, std::nullopt},                   // shares the right edge
      {{{0, 4}, {4, 4}}, std::nullopt},                   // shares the bottom edge
      {{{3, 3}, {4, 4}}, GridRect{{3, 3}, {1, 1}}},       // shares one cell
      {{{1, 1}, {2, 2}}, GridRect{{1, 1}, {2, 2}}},       // inside
      {{{2, 1}, {0, 2}}, GridRect{{2, 1}, {0, 2}}},       // zero width, strictly inside
      {{{0, 1}, {0, 2}}, std::nullopt},                   // zero width on the left edge
      {{{-2, -2}, {10, 10}}, GridRect{{0, 0}, {4, 4}}},  // covers it
  };
  // Both argument orders must give the same result, and intersects must agree with whether
  // intersection has a value.
  for (const auto& c : cases) {
    EXPECT_EQ(a.intersection(c.other), c.expected) << debug_text(c.other);
    EXPECT_EQ(c.other.intersection(a), c.expected) << debug_text(c.other);
    EXPECT_EQ(a.intersects(c.other), c.expected.has_value());
  }
}

TEST(GridRect, EdgesNearThe32BitLimitsDoNotOverflow) {
  // The right edges lie beyond the 32-bit range; the overlap is still found.
  const GridRect far_right{{i32_max - 2, 0}, {4294967295u, 10}};
  const GridRect last_cell{{i32_max - 1, 5}, {1, 1}};
  // The result fits back into 32 bits because its left is last_cell's corner and its width is
  // last_cell's own.
  EXPECT_EQ(far_right.intersection(last_cell), (GridRect{{i32_max - 1, 5}, {1, 1}}));
  const GridRect widest{{i32_min, i32_min}, {4294967295u, 4294967295u}};
  EXPECT_EQ(widest.intersection(widest), widest);
  // widest's right edge is i32_min + 4294967295 = i32_max, exclusive, so the cell at x = i32_max
  // lies outside it.
  EXPECT_FALSE(widest.intersects(GridRect{{i32_max, 0}, {1, 1}}));
  EXPECT_EQ(far_right.right(), std::int64_t{i32_max} - 2 + 4294967295LL);
}

TEST(GridRect, TranslateMovesTheCornerAndStopsAtTheLimits) {
  const GridRect r{{2, 3}, {4, 5}};
  EXPECT_EQ(r.translate(GridVec{-3, 10}), (GridRect{{-1, 13}, {4, 5}}));
  // Both coordinates clamp: i32_max - 1 + 5 stops at i32_max, and i32_min + 1 - 5 stops at
  // i32_min.
  EXPECT_EQ(GridRect({{i32_max - 1, i32_min + 1}, {1, 1}}).translate(GridVec{5, -5}),
            (GridRect{{i32_max, i32_min}, {1, 1}}));
}

TEST(GridValues, DiagnosticTexts) {
  EXPECT_EQ(debug_text(GridRect{{1, -2}, {3, 4}}),
            "GridRect { top_left: GridPoint { x: 1, y: -2 }, size: GridSize { w: 3, h: 4 } }");
  EXPECT_EQ(debug_text(PinSlot{PinSide::East, 2}), "PinSlot { side: East, offset: 2 }");
  EXPECT_EQ(debug_text(Waypoint{{12, 35}, true}), "Waypoint { pos: GridPoint { x: 12, y: 35 }, locked: true }");
  EXPECT_EQ(debug_text(GridVec{1, 2}), "GridVec { x: 1, y: 2 }");
  // LabelSide prints as its bare name, without a struct wrapper.
  EXPECT_EQ(debug_text(LabelSide::Center), "Center");
  EXPECT_EQ(PinSlot{}, (PinSlot{PinSide::West, 0}));
}

TEST(Enums, NamesInDeclaredOrderAndTheFirstIsTheDefault) {
  EXPECT_EQ(variant_name(Role::Accent8), "Accent8");
  EXPECT_EQ(variant_name(PinDir::InOut), "InOut");
  EXPECT_EQ(variant_named<PinSide>("East"), PinSide::East);
  // Name lookup is case-sensitive, so "east" finds nothing.
  EXPECT_EQ(variant_named<PinSide>("east"), std::nullopt);
  EXPECT_EQ(variant_named<LabelSide>("Bottom"), LabelSide::Bottom);
  EXPECT_EQ(Role{}, Role::Accent0);
  EXPECT_EQ(PinDir{}, PinDir::Input);
  EXPECT_EQ(LabelSide{}, LabelSide::Top);
  static_assert(sizeof(Role) == 1 && sizeof(PinDir) == 1 && sizeof(PinSide) == 1 && sizeof(LabelSide) == 1);
}

}  // namespace
}  // namespace quernel::doc
