/*
 * Tests the entity records: their defaults, field-by-field equality, when an icon counts as
 * present, asset hashing and byte sharing, and exact diagnostic texts. Each test builds records
 * directly and checks them by value or by exact debug_text output.
 */
#include "doc/records.h"

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "doc/title_block.h"

namespace quernel::doc {
namespace {

TEST(Records, DefaultsAreAllZero) {
  const Pin pin;
  EXPECT_EQ(pin.dir, PinDir::Input);
  // A default slot is the West side at offset 0.
  EXPECT_EQ(pin.slot, (PinSlot{PinSide::West, 0}));
  EXPECT_EQ(pin.port_accent, Role::Accent0);
  EXPECT_TRUE(pin.name.empty() && pin.type_name.empty() && pin.tag.empty());
  EXPECT_FALSE(pin.tag_hidden || pin.flip_lr);

  const Block block;
  EXPECT_EQ(block.parent, ROOT);
  EXPECT_EQ(block.rect, GridRect{});
  EXPECT_TRUE(block.icon.is_none());
  EXPECT_EQ(block.icon, Icon{});
  for (const Label& label : {block.title, block.type_label}) {
    EXPECT_EQ(label.side, LabelSide::Top);
    EXPECT_EQ(label.offset, FracVal{0});
    EXPECT_FALSE(label.hidden);
  }
  EXPECT_FALSE(Text{}.width.has_value());
  EXPECT_TRUE(Route{}.waypoints.empty());
}

TEST(Records, EqualityComparesEveryField) {
  Pin a;
  Pin b;
  // Changing one field, even the last one, is enough to make two pins unequal.
  b.flip_lr = true;
  EXPECT_NE(a, b);

  Block x;
  Block y;
  y.type_label.offset = FracVal{1};
  EXPECT_NE(x, y);
  // Putting the field back restores equality, so no hidden state takes part in the comparison.
  y.type_label.offset = FracVal{0};
  EXPECT_EQ(x, y);

  Route r;
  // One waypoint at (1, 2), unlocked.
  r.waypoints = {{{1, 2}, false}};
  Route s = r;
  EXPECT_EQ(r, s);
  // Changing only an element's locked flag breaks equality, so the comparison reaches into the
  // waypoint vector.
  s.waypoints[0].locked = true;
  EXPECT_NE(r, s);

  Text t;
  Text u = t;
  EXPECT_EQ(t, u);
  u.width = NonZeroU32::make(3);
  EXPECT_NE(t, u);
  // Zero cannot be a NonZeroU32, so make gives no value.
  EXPECT_FALSE(NonZeroU32::make(0).has_value());
}

TEST(Records, IconPresenceGoesByTheHashAlone) {
  Icon icon;
  // A size on the rect alone leaves the icon absent; changing one byte of the asset hash is what
  // flips is_none.
  icon.rect.size.w = FracVal{100};
  EXPECT_TRUE(icon.is_none());
  icon.asset.bytes[3] = 1;
  EXPECT_FALSE(icon.is_none());
}

TEST(Asset, HashIsTheBlake3DigestOfTheBytesAlone) {
  EXPECT_EQ(display_text(Asset::png(SharedBytes()).hash()),
            "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
  const Asset svg = Asset::svg(SharedBytes::copy_of("<svg/>"));
  const Asset png = Asset::png(SharedBytes::copy_of("<svg/>"));
  // The same bytes under two formats share a hash but are unequal assets, so asset equality also
  // compares the format.
  EXPECT_EQ(svg.hash(), png.hash());
  EXPECT_NE(svg, png);
  EXPECT_NE(svg.hash(), Asset{}.hash());
  EXPECT_EQ(svg, Asset::svg(SharedBytes::copy_of("<svg/>")));
}

TEST(Asset, CopiesShareTheBytes) {
  const Asset a = Asset::png(SharedBytes(std::vector<std::uint8_t>{1, 2, 3}));
  const Asset b = a;
  // A copy holds the same buffer rather than a duplicate, as shown by both the sharing check and
  // the identical data pointers.
  EXPECT_TRUE(a.bytes.shares_with(b.bytes));
  EXPECT_EQ(a.bytes.data(), b.bytes.data());
  EXPECT_EQ(debug_text(a), "Png([1, 2, 3])");
  // A default asset prints as Svg with an empty byte list.
  EXPECT_EQ(debug_text(Asset{}), "Svg([])");
}

TEST(Records, DiagnosticTexts) {
  Text text;
  // The embedded quotes must come out backslash-escaped in the debug text.
  text.text = "hi \"you\"";
  text.width = NonZeroU32::make(5);
  EXPECT_EQ(debug_text(text),
            "Text { owner: b0, text: \"hi \\\"you\\\"\", pos: GridPoint { x: 0, y: 0 }, role: Accent0, width: Some(5) }");
  Route route;
  route.from = PinId{1};
  route.to = PinId{2};
  route.waypoints = {{{1, 2}, true}};
  EXPECT_EQ(debug_text(route),
            "Route { owner: b0, name: \"\", role: Accent0, waypoints: [Waypoint { pos: GridPoint { x: 1, y: 2 }, "
            "locked: true }], from: p1, to: p2 }");
  EXPECT_EQ(debug_text(RouteLabel{RouteId{3}, FracVal{9}}), "RouteLabel { owner: r3, pos: FracVal(9) }");
  EXPECT_EQ(debug_text(Label{}), "Label { name: \"\", side: Top, offset: FracVal(0), hidden: false }");
  EXPECT_EQ(debug_text(TitleBlock{"T", BlockId{4}}), "TitleBlock { name: \"T\", top: b4 }");
  // Only a substring is checked here, so the test does not spell out every field of Block and Pin.
  EXPECT_NE(debug_text(Block{}).find("type_label: Label {"), std::string::npos);
  EXPECT_NE(debug_text(Pin{}).find("slot: PinSlot { side: West, offset: 0 }, dir: Input"), std::string::npos);
}

}  // namespace
}  // namespace quernel::doc
