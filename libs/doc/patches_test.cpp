/*
 * Checks three things about patches. apply writes only the field a patch names, list and optional
 * fields are replaced whole, and debug_text wraps the alternative's name around its value.
 */
#include "doc/patches.h"

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

TEST(Patches, EachWritesExactlyItsOwnField) {
  Pin pin;
  pin.name = "clk";
  // expected starts as a copy and gets the same single change after each apply, so EXPECT_EQ also
  // proves every other pin field stayed as it was.
  Pin expected = pin;
  apply(pin, PinUpdate::Slot{{PinSide::East, 3}});
  expected.slot = {PinSide::East, 3};
  EXPECT_EQ(pin, expected);
  apply(pin, PinUpdate::FlipLR{true});
  expected.flip_lr = true;
  EXPECT_EQ(pin, expected);
  apply(pin, PinUpdate::TypeName{"bit"});
  expected.type_name = "bit";
  EXPECT_EQ(pin, expected);

  Block block;
  block.type_label.offset = FracVal{7};
  // The type label's offset is set to 7 first, so the check below shows a Title patch leaves the
  // sibling label alone. The title's name keeping its default shows only the offset was written.
  apply(block, BlockUpdate::Title{LabelUpdate::Offset{FracVal{42}}});
  EXPECT_EQ(block.title.offset, FracVal{42});
  EXPECT_EQ(block.type_label.offset, FracVal{7});
  EXPECT_EQ(block.title.name, "");
  apply(block, BlockUpdate::TypeLabel{LabelUpdate::Side{LabelSide::Bottom}});
  EXPECT_EQ(block.type_label.side, LabelSide::Bottom);
  // The title keeps Top, the value the test expects as the default side, after the type label's
  // side changed.
  EXPECT_EQ(block.title.side, LabelSide::Top);

  Icon icon;
  icon.asset.bytes[0] = 9;
  apply(block, BlockUpdate::Icon{icon});
  EXPECT_FALSE(block.icon.is_none());
  apply(block, BlockUpdate::Icon{Icon{}});
  EXPECT_TRUE(block.icon.is_none());
}

TEST(Patches, ListsAndOptionalsAreReplacedWhole) {
  Route route;
  route.waypoints = {{{1, 1}, false}, {{2, 2}, true}};
  // Two waypoints become exactly one: the vector is replaced, not appended to or merged.
  apply(route, RouteUpdate::Waypoints{{{{5, 5}, true}}});
  EXPECT_EQ(route.waypoints, (std::vector<Waypoint>{{{5, 5}, true}}));
  // An empty list clears every waypoint.
  apply(route, RouteUpdate::Waypoints{{}});
  EXPECT_TRUE(route.waypoints.empty());

  Text text;
  apply(text, TextUpdate::Width{NonZeroU32::make(12)});
  EXPECT_EQ(text.width, NonZeroU32::make(12));
  apply(text, TextUpdate::Width{std::nullopt});
  EXPECT_FALSE(text.width.has_value());

  Area area;
  apply(area, AreaUpdate::Title{LabelUpdate::Name{"Power"}});
  apply(area, AreaUpdate::Title{LabelUpdate::Hidden{true}});
  // Two Title patches in turn each write their own field without undoing the other, and the offset
  // keeps its default.
  EXPECT_EQ(area.title, (Label{"Power", LabelSide::Top, FracVal{}, true}));

  RouteLabel label;
  apply(label, RouteLabelUpdate::Pos{FracVal{-3}});
  EXPECT_EQ(label, (RouteLabel{RouteId{0}, FracVal{-3}}));

  Image image;
  apply(image, ImageUpdate::Owner{BlockId{4}});
  EXPECT_EQ(image.owner, BlockId{4});
}

TEST(Patches, DiagnosticTextNamesTheVariantAndValue) {
  EXPECT_EQ(debug_text(BlockUpdate{BlockUpdate::Title{LabelUpdate::Offset{FracVal{3}}}}),
            "Title(Offset(FracVal(3)))");
  // The quote inside the name comes out escaped with a backslash, inside quotes.
  EXPECT_EQ(debug_text(PinUpdate{PinUpdate::Name{"a\"b"}}), "Name(\"a\\\"b\")");
  EXPECT_EQ(debug_text(PinUpdate{PinUpdate::FlipLR{true}}), "FlipLR(true)");
  EXPECT_EQ(debug_text(TextUpdate{TextUpdate::Width{std::nullopt}}), "Width(None)");
  EXPECT_EQ(debug_text(TextUpdate{TextUpdate::Width{NonZeroU32::make(4)}}), "Width(Some(4))");
  EXPECT_EQ(debug_text(RouteUpdate{RouteUpdate::Waypoints{{}}}), "Waypoints([])");
  EXPECT_EQ(debug_text(AreaUpdate{AreaUpdate::Role{Role::Accent3}}), "Role(Accent3)");
  // A RouteId prints as "r" followed by its number.
  EXPECT_EQ(debug_text(RouteLabelUpdate{RouteLabelUpdate::Owner{RouteId{2}}}), "Owner(r2)");
}

}  // namespace
}  // namespace quernel::doc
