#include "editor/widget/solve/foreground.h"

#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/testing/fixture.h"
#include "editor/widget/testing/drawing_view.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;
using testing::cells;
using testing::DocBuilder;

presentation::RouteGeometry wire(std::vector<doc::GridPoint> corners) {
  return presentation::RouteGeometry::through(corners);
}

using View = testing::DrawingView;

TEST(Foreground, EdgeRules) {
  // The rectangle covers cells (10, 10) to (20, 20).
  const router::Block r{10, 10, 20, 20};
  const struct {
    std::vector<doc::GridPoint> corners;
    bool disturbed;
    const char* why;
  } cases[] = {
      {{{15, 0}, {15, 30}}, true, "a vertical edge through the rectangle"},
      {{{10, 0}, {10, 15}}, true, "on the left side line, overlapping its rows"},
      {{{0, 20}, {15, 20}}, true, "on the bottom side line, overlapping its columns"},
      {{{10, 0}, {10, 10}}, false, "reaching the top-left corner with its end only"},
      {{{4, 12}, {4, 18}}, true, "six cells left of the left side"},
      {{{3, 12}, {3, 18}}, false, "seven cells left of the left side"},
      {{{27, 0}, {27, 30}}, false, "seven cells right of the right side"},
      {{{0, 26}, {30, 26}}, true, "six cells below, along the columns"},
      {{{-40, -40}, {-40, 0}}, false, "far away"},
      {{{26, 5}, {26, 10}}, false, "near the right side but only reaching its row range's end"},
      {{}, false, "no edges"},
  };
  for (const auto& c : cases) EXPECT_EQ(disturbs(r, wire(c.corners)), c.disturbed) << c.why;

  // A horizontal edge that only reaches the side line with its end does not
  // cross; a thin rectangle keeps the hugging band out of the way.
  const router::Block far{100, 100, 100, 120};
  EXPECT_FALSE(disturbs(far, wire({{{0, 110}, {100, 110}}}))) << "ends on the side line";
  EXPECT_TRUE(disturbs(far, wire({{{0, 110}, {101, 110}}}))) << "passes the side line";
}

TEST(Foreground, CellRectangleOfAWorldRectangle) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(cell_rect({{-22.5f, 22.5f}, {7.4f, 7.5f}}), (router::Block{-2, 2, 0, 1})) << "kept in the order given";
  EXPECT_EQ(cell_rect({{nan, 30.0f}, {1e30f, -1e30f}}),
            (router::Block{0, 2, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}));
}

// Blocks 1 and 2 (60 px squares at (0, 0) and (360, 0)) joined by wire 5,
// block 3 below them at (150, 300), or at another cell row.
doc::Document three_blocks(std::int32_t third_row = 20) {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 4, 4))
      .block(2, 0, cells(24, 0, 4, 4))
      .block(3, 0, cells(10, third_row, 4, 4))
      .pin(10, 1, {doc::PinSide::East, 0})
      .pin(11, 2, {doc::PinSide::West, 0})
      .route(5, 0, 10, 11)
      .build();
}

TEST(Foreground, MovingOntoAWireRaisesIt) {
  View v(three_blocks());
  v.draw(5, {{5, 2}, {23, 2}});
  Foreground fg = Foreground::derive({ShapeId::rect({3})}, {}, v.drawing);
  EXPECT_TRUE(fg.routes.empty()) << "a block far from the wire raised it";
  // A 60 px square centred on the middle of the wire's first edge.
  fg.also_disturbed_by({{180.0f, 0.0f}, {240.0f, 60.0f}}, v.drawing);
  EXPECT_EQ(fg.routes, (std::set<doc::RouteId>{doc::RouteId{5}})) << "moving onto the wire did not raise it";
  EXPECT_EQ(fg.shapes, (std::set<ShapeId>{ShapeId::rect({3})}));
}

// Given the sites a refresh filed for the laid geometry, the wires near a
// rectangle are found through them: the same foreground a walk over every
// wire gives, a wire a preview drew elsewhere since (filed where it was
// laid) among them.
TEST(Foreground, SitesOfTheLaidGeometryFindWhatAWalkFinds) {
  // Block 3 stands tiles away from the wire as laid.
  View v(three_blocks(60));
  const doc::RouteId five{5};
  v.draw(5, {{5, 2}, {23, 2}});
  presentation::Presentation::Sites sites;
  std::vector<presentation::CellBox> boxes;
  for (const auto& [key, e] : v.presentation.routes.geometry.at(five).edges)
    boxes.push_back(presentation::CellBox::of(e.start, e.end));
  sites.wires.refile(five, doc::ROOT.value, boxes);
  LaidGeometry laid{.document = &v.document, .sites = &sites, .sites_file_scope = true};
  const geom::Rect on_the_wire{{180.0f, 0.0f}, {240.0f, 60.0f}};
  const std::set<ShapeId> raised{ShapeId::rect({3})};
  const std::span<const geom::Rect> also(&on_the_wire, 1);
  EXPECT_EQ(Foreground::derive(raised, {}, v.drawing, {}, &laid), Foreground::derive(raised, {}, v.drawing));
  EXPECT_EQ(Foreground::derive(raised, {}, v.drawing, also, &laid).routes, (std::set<doc::RouteId>{five}));

  // A preview drew the wire through block 3; the sites still file it at row 2.
  v.draw(5, {{5, 2}, {5, 62}, {23, 62}});
  const std::unordered_set<doc::RouteId> rewritten{five};
  laid.rewritten = &rewritten;
  EXPECT_EQ(Foreground::derive(raised, {}, v.drawing).routes, (std::set<doc::RouteId>{five}));
  EXPECT_EQ(Foreground::derive(raised, {}, v.drawing, {}, &laid), Foreground::derive(raised, {}, v.drawing));
  // Sites that do not file the scope are not asked.
  laid.rewritten = nullptr;
  laid.sites_file_scope = false;
  EXPECT_EQ(Foreground::derive(raised, {}, v.drawing, {}, &laid).routes, (std::set<doc::RouteId>{five}));
}

TEST(Foreground, APinOfAMissingBlockStillAnchorsItsWire) {
  // Pin 12's owner, block 9, is not in the document, so the index files the
  // pin nowhere; raising that block's rectangle still raises wire 6.
  const doc::Document d = DocBuilder()
                              .block(2, 0, cells(24, 0, 4, 4))
                              .pin(11, 2, {doc::PinSide::West, 0})
                              .pin(12, 9, {doc::PinSide::East, 0})
                              .route(6, 0, 12, 11)
                              .build();
  View v(d);
  const Foreground fg = Foreground::derive({ShapeId::rect({9})}, {}, v.drawing);
  EXPECT_EQ(fg.routes, (std::set<doc::RouteId>{doc::RouteId{6}}));
}

TEST(Foreground, WhatEachOpCodeRaises) {
  // Inside block 1: child blocks 2 and 3, port 20 of block 1, pins 21 and
  // 22 on the children. Wire 30 runs from the port to block 2, wire 31
  // between the children, wire 32 in another scope.
  const doc::Document d = DocBuilder()
                              .block(1, 0, cells(0, 0, 100, 100))
                              .block(2, 1, cells(10, 10, 4, 4))
                              .block(3, 1, cells(60, 60, 4, 4))
                              .block(4, 0, cells(200, 0, 4, 4))
                              .pin(20, 1, {doc::PinSide::West, 0})
                              .pin(21, 2, {doc::PinSide::West, 0})
                              .pin(22, 3, {doc::PinSide::West, 0})
                              .pin(23, 4, {doc::PinSide::West, 0})
                              .route(30, 1, 20, 21)
                              .route(31, 1, 21, 22)
                              .route(32, 0, 23, 23)
                              .text(40, 1)
                              .label(41, 31)
                              .build();
  View v(d, {doc::BlockId{1}});
  v.draw(30, {{2, 2}, {9, 2}, {9, 12}});
  v.draw(31, {{9, 12}, {40, 12}, {40, 62}, {59, 62}});

  const doc::Pin pin22 = *d.pin(doc::PinId{22});
  const doc::Pin port = *d.pin(doc::PinId{20});
  const struct {
    std::vector<doc::OpCodes> ops;
    std::set<ShapeId> shapes;
    std::set<doc::RouteId> routes;
    const char* why;
  } cases[] = {
      {{doc::op::update<doc::BlockKind>(doc::BlockId{2}, doc::BlockUpdate::Locked{true})},
       {ShapeId::rect({2})},
       {doc::RouteId{30}, doc::RouteId{31}},
       "a block raises itself and the wires on its pins"},
      {{doc::op::create(doc::PinId{20}, port)}, {ShapeId::port({20})}, {doc::RouteId{30}}, "a port of the scope"},
      {{doc::op::create(doc::PinId{22}, pin22)}, {ShapeId::rect({3})}, {doc::RouteId{31}}, "a pin of a child block"},
      {{doc::op::remove(doc::PinId{99})}, {}, {}, "a pin the document lacks"},
      {{doc::op::remove(doc::RouteId{32})}, {}, {doc::RouteId{32}}, "a route of another scope"},
      {{doc::op::remove(doc::TextId{40}), doc::op::remove(doc::RouteLabelId{41}), doc::op::title_top(doc::BlockId{1})},
       {},
       {},
       "texts, labels and the document"},
  };
  for (const auto& c : cases) {
    const Foreground fg = Foreground::written(c.ops, v.drawing);
    EXPECT_EQ(fg.shapes, c.shapes) << c.why;
    EXPECT_EQ(fg.routes, c.routes) << c.why;
  }

  // Raising block 3 alone also raises the wire that runs along it: wire 30
  // is only anchored on block 2, but a wire crossing block 3 is raised too.
  v.draw(30, {{2, 2}, {62, 2}, {62, 70}, {9, 70}, {9, 12}});
  const Foreground crossing = Foreground::derive({ShapeId::rect({3})}, {}, v.drawing);
  EXPECT_EQ(crossing.routes, (std::set<doc::RouteId>{doc::RouteId{30}, doc::RouteId{31}}));
  EXPECT_TRUE(crossing.anchored_to_a_raised_shape(doc::RouteId{31}, v.drawing));
  EXPECT_FALSE(crossing.anchored_to_a_raised_shape(doc::RouteId{30}, v.drawing));
  EXPECT_FALSE(crossing.anchored_to_a_raised_shape(doc::RouteId{99}, v.drawing));
}

}  // namespace
}  // namespace quernel::editor::widget
