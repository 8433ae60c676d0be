/*
 * Checks that shape ids differ by kind and by entity number, and that hashing and sorting agree
 * with that. It also checks that typed access answers only for the id's own kind, and that debug
 * text pairs the kind name with the entity's text.
 */
#include "editor/shape/shape_id.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::editor::shape {
namespace {

TEST(ShapeId, KindAndEntityBothTellShapesApart) {
  const ShapeId rect = ShapeId::rect(doc::BlockId{7});
  const ShapeId icon = ShapeId::icon(doc::BlockId{7});
  EXPECT_NE(rect, icon);
  EXPECT_EQ(rect, ShapeId::rect(doc::BlockId{7}));
  EXPECT_NE(rect, ShapeId::rect(doc::BlockId{8}));

  // Three elements go in, but the third equals the first, so the set holds only rect and icon.
  std::unordered_set<ShapeId> set{rect, icon, ShapeId::rect(doc::BlockId{7})};
  EXPECT_EQ(set.size(), 2u);

  // Sorting goes by variant first, then by entity number.
  std::vector<ShapeId> ids{ShapeId::icon(doc::BlockId{1}), ShapeId::text(doc::TextId{9}),
                           ShapeId::rect(doc::BlockId{3}), ShapeId::rect(doc::BlockId{2})};
  // Kinds order as Rect 0, Text 2, Icon 5, so Icon(1) sorts last even though its number is the
  // smallest.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<ShapeId>{ShapeId::rect(doc::BlockId{2}), ShapeId::rect(doc::BlockId{3}),
                                       ShapeId::text(doc::TextId{9}), ShapeId::icon(doc::BlockId{1})}));
}

TEST(ShapeId, TypedAccessAnswersOnlyForItsOwnKind) {
  EXPECT_EQ(ShapeId::icon(doc::BlockId{4}).block(), doc::BlockId{4});
  EXPECT_EQ(ShapeId::rect(doc::BlockId{4}).block(), doc::BlockId{4});
  // The port id also holds number 4, yet block() is empty because only the kind decides access.
  EXPECT_FALSE(ShapeId::port(doc::PinId{4}).block());
  EXPECT_EQ(ShapeId::port(doc::PinId{4}).port(), doc::PinId{4});
  EXPECT_FALSE(ShapeId::area(doc::AreaId{4}).image());
  EXPECT_EQ(ShapeId::image(doc::ImageId{5}).image(), doc::ImageId{5});
  EXPECT_EQ(ShapeId::area(doc::AreaId{5}).area(), doc::AreaId{5});
  EXPECT_EQ(ShapeId::text(doc::TextId{5}).text(), doc::TextId{5});
}

TEST(ShapeId, DebugTextNamesTheVariantAndTheId) {
  // The letter before the number comes from doc::display_text for the entity, not from kind_name.
  EXPECT_EQ(debug_text(ShapeId::rect(doc::BlockId{7})), "Rect(b7)");
  EXPECT_EQ(debug_text(ShapeId::port(doc::PinId{3})), "Port(p3)");
  EXPECT_EQ(debug_text(ShapeId::text(doc::TextId{1})), "Text(t1)");
  EXPECT_EQ(debug_text(ShapeId::area(doc::AreaId{2})), "Area(a2)");
  EXPECT_EQ(debug_text(ShapeId::image(doc::ImageId{4})), "Image(i4)");
  EXPECT_EQ(debug_text(ShapeId::icon(doc::BlockId{7})), "Icon(b7)");
}

}  // namespace
}  // namespace quernel::editor::shape
