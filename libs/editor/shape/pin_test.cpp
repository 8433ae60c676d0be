// Block pins and boundary ports as their shapes draw them in each state.

#include <gtest/gtest.h>

#include "editor/presentation/accents.h"
#include "editor/render/port.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/shape/block.h"
#include "editor/shape/port.h"
#include "editor/testing/print.h"

namespace quernel::editor {
namespace {

using geom::Pos2;
using geom::Rect;
using testing::pin_at;
using shape::ShapeMode;

struct PinDrawing : ::testing::Test {
  testing::DrawFixture f;
  const Rect block{{0, 0}, {300, 240}};
};

TEST_F(PinDrawing, EmptyAndHiddenLabelsAndTheirPlaceholders) {
  doc::Pin named = pin_at(doc::PinSide::West, 0);
  named.name = "\nstarts with a line feed";
  named.tag_hidden = true;
  doc::Pin tagless = pin_at(doc::PinSide::East, 1);
  tagless.name = "ok";
  doc::Block b;
  b.rect = {{0, 0}, {20, 16}};
  const shape::BlockShape shape{{{doc::PinId{1}, &named}, {doc::PinId{2}, &tagless}}, &b, false};
  const presentation::ShapeAccents none{};

  shape.render_pins_ng(none, ShapeMode::Plain{}, f.ctx());
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"ok"}));

  f.clear();
  shape.render_pins_ng(none, ShapeMode::Selected{false}, f.ctx());
  // Pin 1: its name counts as empty and its tag is hidden (no "+tag");
  // pin 2 has a name but no type and a visible empty tag.
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"ok", "Add name", "Add type", "Add type", "+tag"}));

  f.clear();
  shape.render_pins_ng(none, ShapeMode::Selected{true}, f.ctx());
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"ok"}));
}

TEST_F(PinDrawing, PinsFollowMovesResizesAndDrags) {
  doc::Pin low = pin_at(doc::PinSide::West, 5);
  low.name = "low";
  doc::Pin other = pin_at(doc::PinSide::East, 3);
  other.name = "other";
  doc::Block b;
  b.rect = {{0, 0}, {20, 20}};
  const shape::BlockShape shape{{{doc::PinId{1}, &low}, {doc::PinId{2}, &other}}, &b, false};
  const presentation::ShapeAccents none{};

  shape.render_pins_ng(none, ShapeMode::Moved{{8, 8}}, f.ctx());
  EXPECT_FLOAT_EQ(f.box_of("low")->min.x, 15 + 7.5f);

  // Shrunk to 150 px: slot 5 rides up three rows, to the row of slot 2.
  f.clear();
  shape.render_pins_ng(none, ShapeMode::Resized{{0, -150}, render::ResizeMode::RightBottom}, f.ctx());
  const Rect low_box = *f.box_of("low");
  EXPECT_FLOAT_EQ((low_box.min.y + low_box.max.y) / 2, 120.0f);

  // Dragging pin 1 towards slot 2: a half-strength ghost there, the pin at
  // its pointer offset, a guide down the middle.
  f.clear();
  shape.render_pins_ng(none, ShapeMode::PinDragged{2, doc::PinId{1}, -100.0f, render::SideOverride::East}, f.ctx());
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"other", "low", "low"}));
  const auto paths = f.all<paint::PathOp>();
  EXPECT_EQ(paths[1].points, (std::vector<Pos2>{{150, 0}, {150, 300}}));
  const auto names = f.all<paint::WrappedTextOp>();
  const Rect ghost = names[1].rect;
  const Rect dragged = names[2].rect;
  EXPECT_FLOAT_EQ((ghost.min.y + ghost.max.y) / 2, 120.0f);
  EXPECT_FLOAT_EQ((dragged.min.y + dragged.max.y) / 2, 255.0f - 100.0f);
  EXPECT_FLOAT_EQ(ghost.max.x, 292.5f);  // drawn on the East edge by the override
  EXPECT_LT(names[1].color >> 24, names[2].color >> 24);  // half alpha
}

TEST_F(PinDrawing, PortPentagonPointsIntoTheScope) {
  doc::Pin p = pin_at(doc::PinSide::West, 0, doc::PinDir::Input);
  p.rect = {{0, 0}, {5, 2}};  // (0, 0) to (75, 30)
  EXPECT_TRUE(render::port_points_right(p));
  const auto outline = render::port_outline_points(Rect{{0, 0}, {75, 30}}, true);
  // Each corner's curve ends 3 px past it along the next side.
  const Pos2 corners[] = {{0, -1.5f}, {60, -1.5f}, {75, 15}, {60, 31.5f}, {0, 31.5f}};
  for (int i = 0; i < 5; ++i) {
    const Pos2 start = outline[5 * i];
    const Pos2 mid = outline[5 * i + 2];
    EXPECT_NEAR(start.distance(corners[i]), 3.0f, 1e-4) << i;
    EXPECT_LT(mid.distance(corners[i]), 3.0f) << i;
  }

  const shape::PortShape port{&p, doc::PinId{4}};
  port.render_ng({}, ShapeMode::Plain{}, f.ctx());
  const auto stub = f.all<paint::PathOp>().at(0);
  EXPECT_EQ(stub.points, (std::vector<Pos2>{{75, 15}, {90, 15}}));
  // An input port draws the arrowhead of an output stub: away from the body.
  const auto head = f.all<paint::PolygonOp>().at(1);
  EXPECT_EQ(head.points[0], (Pos2{81, 15}));
  EXPECT_EQ(f.all<paint::PolygonOp>().at(0).stroke, f.theme.resolve(paint::role::PORT_ACCENT0));

  p.flip_lr = true;
  EXPECT_FALSE(render::port_points_right(p));
  f.clear();
  port.render_ng({}, ShapeMode::Plain{}, f.ctx());
  EXPECT_EQ(f.all<paint::PathOp>().at(0).points, (std::vector<Pos2>{{0, 15}, {-15, 15}}));
}

TEST_F(PinDrawing, PortStatesAndPlaceholders) {
  doc::Pin p = pin_at(doc::PinSide::East, 0);
  p.rect = {{0, 0}, {5, 2}};  // points left: East and not flipped
  p.port_accent = doc::Role::Accent2;
  const shape::PortShape port{&p, doc::PinId{4}};

  port.render_ng({}, ShapeMode::Selected{false}, f.ctx());
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"Add name", "Add type", "+tag"}));
  EXPECT_EQ(f.box_of("+tag")->max.x, -3.75f);
  EXPECT_EQ(f.all<paint::DiscOp>().size(), 4u);
  EXPECT_EQ(f.all<paint::PolygonOp>().at(0).stroke, f.theme.resolve(paint::ColorRole{10}));

  f.clear();
  port.render_ng({}, ShapeMode::Moved{{4, 4}}, f.ctx());
  const auto outlines = f.all<paint::PolygonOp>();
  ASSERT_EQ(outlines.size(), 2u);  // live and snapped, no stub, no tag
  EXPECT_EQ(outlines[0].fill, 0u);
  EXPECT_EQ(outlines[0].stroke, f.theme.resolve(paint::role::LIVE_OUTLINE));
  EXPECT_EQ(outlines[1].fill, f.theme.resolve(paint::role::SNAPPED_FILL));
  EXPECT_EQ(outlines[1].points[0].x, 75.0f);  // snapped back to the cell
  EXPECT_TRUE(f.all<paint::PathOp>().empty());

  f.clear();
  port.render_ng({}, ShapeMode::Resized{{20, 0}, render::ResizeMode::RightBottom}, f.ctx());
  EXPECT_EQ(f.all<paint::DiscOp>().size(), 4u);
  EXPECT_EQ(f.all<paint::DiscOp>().at(3).center, (Pos2{90, 30}));
}

}  // namespace
}  // namespace quernel::editor
