/*
 * Checks draw_pin through the drawing fixture. Each case clears the recorder, draws one pin on a
 * 300 x 240 block and reads back the recorded path, polygon and text operations.
 */
#include "editor/render/pin.h"

#include <gtest/gtest.h>

#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/print.h"

namespace quernel::editor {
namespace {

using geom::Pos2;
using geom::Rect;
using testing::pin_at;

struct PinDrawing : ::testing::Test {
  testing::DrawFixture f;
  const Rect block{{0, 0}, {300, 240}};
};

TEST_F(PinDrawing, StubAndArrowheadByDirection) {
  struct Case {
    doc::PinDir dir;
    std::optional<Pos2> tip;
    float points_x;  // the sign of the arrow's direction along x
  };
  // A West pin at slot 0 sits at row 30. An input's tip touches the stub start at -0.5, while an
  // output's tip lies 6 px further out at -6.5, so its head points away from the block.
  for (const Case c : {Case{doc::PinDir::Input, Pos2{-0.5f, 30}, 1}, Case{doc::PinDir::Output, Pos2{-6.5f, 30}, -1},
                       Case{doc::PinDir::InOut, std::nullopt, 0}}) {
    f.clear();
    render::draw_pin(block, pin_at(doc::PinSide::West, 0, c.dir), 0, render::SideOverride::Own, std::nullopt, f.ctx());
    const auto paths = f.all<paint::PathOp>();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].points, (std::vector<Pos2>{{-0.5f, 30}, {-15, 30}}));
    const auto heads = f.all<paint::PolygonOp>();
    if (!c.tip) {
      EXPECT_TRUE(heads.empty());
      continue;
    }
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].points[0], *c.tip);
    // The base of the head lies 6 px behind the tip, 3.3 px to each side.
    EXPECT_FLOAT_EQ(heads[0].points[1].x, c.tip->x - 6 * c.points_x);
    EXPECT_NEAR(std::fabs(heads[0].points[1].y - heads[0].points[2].y), 6.6f, 1e-5);
  }
}

TEST_F(PinDrawing, EastPinLabelsAndTag) {
  doc::Pin p = pin_at(doc::PinSide::East, 1);
  p.name = "clock\nsecond line";
  p.type_name = "bit";
  p.tag = "CLK";
  render::draw_pin(block, p, 0, render::SideOverride::Own, std::uint8_t{2}, f.ctx());
  // Only the name's first line is drawn, and the texts come out as name, type, tag.
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"clock", "bit", "CLK"}));
  EXPECT_FLOAT_EQ(f.box_of("clock")->max.x, 292.5f);
  EXPECT_FLOAT_EQ((f.box_of("clock")->min.y + f.box_of("clock")->max.y) / 2, 75.0f);
  EXPECT_FLOAT_EQ((f.box_of("bit")->min.y + f.box_of("bit")->max.y) / 2, 90.0f);
  const auto tag = f.all<paint::TextOp>().at(0);
  EXPECT_EQ(tag.anchor, paint::LEFT_MIDDLE);
  // The tag starts 3.75 px beyond the east edge, at 300 + 3.75.
  EXPECT_FLOAT_EQ(tag.rect.min.x, 303.75f);
  EXPECT_EQ(tag.color, f.theme.resolve(paint::role::PIN_TAG));
  // The accent colours the stub: accent 2 stands for Accent3, role 11.
  EXPECT_EQ(f.all<paint::PathOp>().at(0).color, f.theme.resolve(paint::ColorRole{11}));
  // The side override draws it on the West edge.
  f.clear();
  // The West override beats the pin's own East side, so the labels start at 0 + 7.5 and the tag is
  // anchored at its right end.
  render::draw_pin(block, p, 0, render::SideOverride::West, std::nullopt, f.ctx());
  EXPECT_FLOAT_EQ(f.box_of("clock")->min.x, 7.5f);
  EXPECT_EQ(f.all<paint::TextOp>().at(0).anchor, paint::RIGHT_MIDDLE);
}

}  // namespace
}  // namespace quernel::editor
