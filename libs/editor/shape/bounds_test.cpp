#include "editor/shape/bounds.h"

#include <gtest/gtest.h>

#include "editor/testing/print.h"

namespace quernel::editor::shape {
namespace {

using geom::Rect;

doc::Block block_titled(std::string title, bool hidden = false) {
  doc::Block b;
  b.title.name = std::move(title);
  b.title.hidden = hidden;
  return b;
}

TEST(ShapeBounds, TitlesAndTypesGrowTheBox) {
  const Rect a{{0, 0}, {150, 60}};
  // 20 characters: 225 px estimated, 37.5 px over on each side.
  doc::Block wide = block_titled(std::string(20, 'w'));
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::BlockShape{{}, &wide, false}}, a),
            (Rect{{-67.5f, -45}, {217.5f, 105}}));
  // Hidden: nothing; visible and empty: a line above and below.
  doc::Block hidden = block_titled("anything", true);
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::BlockShape{{}, &hidden, false}}, a), (Rect{{-30, -30}, {180, 90}}));
  doc::Block empty = block_titled("");
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::BlockShape{{}, &empty, false}}, a), (Rect{{-30, -45}, {180, 105}}));
  // Four two-byte characters count as four.
  doc::Block accents = block_titled("\u00e9\u00e9\u00e9\u00e9");
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::BlockShape{{}, &accents, false}}, Rect{{0, 0}, {10, 10}}),
            (Rect{{-47.5f, -45}, {57.5f, 55}}));  // 45 px, not 90

  // A type of 10 characters fits a 300 px block but adds room above; a
  // long one extends to the right only.
  doc::Block typed = block_titled("", true);
  typed.type_label.name = std::string(10, 't');
  const Rect b{{0, 0}, {300, 60}};
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::BlockShape{{}, &typed, false}}, b),
            (Rect{{-30, -42.75f}, {330, 90}}));
  typed.type_label.name = std::string(40, 't');  // 382.5 px
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::BlockShape{{}, &typed, false}}, b),
            (Rect{{-30, -42.75f}, {412.5f, 90}}));

  doc::Area area;
  area.title.name = "x";
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::AreaShape{&area}}, a), (Rect{{-30, -45}, {180, 105}}));
}

TEST(ShapeBounds, OtherShapesOnlyGetTheMargin) {
  const Rect a{{10, 20}, {30, 40}};
  const Rect grown{{-20, -10}, {60, 70}};
  doc::Pin pin;
  pin.name = "a long name that is not estimated";
  doc::Text text;
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::PortShape{&pin, doc::PinId{1}}}, a), grown);
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::TextShape{&text, std::nullopt}}, a), grown);
  EXPECT_EQ(shape_bounds_at(shape::ShapeRef{shape::Artwork{a, nullptr}}, a), grown);
}

}  // namespace
}  // namespace quernel::editor::shape
