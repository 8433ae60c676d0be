// A drag by whole cells previews exactly what its commit then draws: the
// last preview frame's wires equal, point for point, those of the
// "move_shapes" gesture sealed with its wire-riding step, folded and laid.
//
// Where a stored corner the drag keeps ends up in the middle of a straight
// run, the preview shows the run broken at that corner (the legs on either
// side of a corner are never merged) while the commit stores only the
// corners where the wire turns; the pictures agree but the points do not,
// so those drags are not among these.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/path.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/session/testing/pin_drag_release.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/settle_corners.h"
#include "store/document_file.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

using editor::testing::drawn_lines;
using editor::testing::Stroke;

// Whole-cell drags of the child blocks of a settled grid, up to three
// cells each way (sampled with strides that start each block on another
// offset, to stay quick): the last preview draws every wire of the scope
// as the commit then draws it, and the commit stores the corners it
// draws, so that a settling pass right after it has nothing to write.
TEST(PreviewCommit, WholeCellDragsOfASettledGridPreviewTheirCommit) {
  struct Grid {
    std::uint64_t side;
    std::size_t block_stride;
    std::size_t offset_stride;
  };
  for (const Grid grid : {Grid{3, 1, 4}, Grid{10, 17, 24}}) {
    Scene settled = *scale_scene(grid.side);
    auto fixed_point = widget::settle_corners(settled.document);
    ASSERT_TRUE(fixed_point);
    settled.document = std::move(*fixed_point);
    std::vector<doc::BlockId> blocks;
    {
      const widget::Drawing d = settled.drawing();
      const doc::DocView read = d.read();
      blocks = child_blocks(read.doc, read.index, d.scope());
    }
    ASSERT_FALSE(blocks.empty());
    std::vector<geom::Vec2> offsets;
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy)
        if (dx != 0 || dy != 0) offsets.push_back({15.0f * static_cast<float>(dx), 15.0f * static_cast<float>(dy)});

    for (std::size_t b = 0; b < blocks.size(); b += grid.block_stride) {
      for (std::size_t o = (b / grid.block_stride) % grid.offset_stride; o < offsets.size(); o += grid.offset_stride) {
        const ShapeId block = ShapeId::rect(blocks[b]);
        const geom::Vec2 by = offsets[o];
        const std::string name = fmt::format("{}x{} grid, {} by ({}, {})", grid.side, grid.side,
                                             doc::debug_text(blocks[b]), by.x, by.y);
        Scene scene = settled;
        std::vector<doc::RouteId> wires;
        std::vector<std::vector<Stroke>> previewed;
        {
          widget::Drawing view = scene.drawing();
          const widget::Move moves[] = {{block, by}};
          (void)view.suppose_drag(moves);
          wires = view.scope_route_ids();
          for (const doc::RouteId id : wires) previewed.push_back(drawn_lines(*view.presentation.route(id)));
        }
        const ShapeId moved[] = {block};
        ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(moved, by); })) << name;
        scene.drawing();
        for (std::size_t i = 0; i < wires.size(); ++i)
          EXPECT_EQ(drawn_lines(*scene.presentation.route(wires[i])), previewed[i])
              << name << ": " << doc::debug_text(wires[i]) << " is drawn elsewhere than its last preview";

        const auto again = widget::settling_pass(scene.document);
        EXPECT_FALSE(again) << name << ": the commit left corners that are not drawn: "
                            << ::testing::PrintToString(editor::testing::narrate(again->ops));
      }
    }
  }
}

TEST(PreviewCommit, AWholeCellDragsLastPreviewIsItsCommit) {
  const doc::RouteId wire{5};
  const ShapeId b1 = ShapeId::rect(doc::BlockId{1});
  const ShapeId b2 = ShapeId::rect(doc::BlockId{2});
  // Blocks 1 and 2 joined by wire 5, which stores one corner; the same
  // settled (its corners where it turns) and with no corner at all.
  const Scene cornered = two_blocks_with_a_routed_waypoint();
  Scene settled = cornered;
  auto fixed_point = widget::settle_corners(cornered.document);
  ASSERT_TRUE(fixed_point);
  settled.document = std::move(*fixed_point);
  ASSERT_FALSE(settled.document.route(wire)->waypoints.empty());
  Scene plain = cornered;
  ASSERT_TRUE(plain.apply({doc::op::update(wire, doc::RouteUpdate::Waypoints{})}));

  struct Case {
    std::string name;
    const Scene* start;
    std::vector<ShapeId> shapes;
    geom::Vec2 by;
  };
  const Case cases[] = {
      {"both ends down, carrying its corners", &settled, {b1, b2}, {0.0f, 60.0f}},
      {"both ends down", &plain, {b1, b2}, {0.0f, 60.0f}},
      {"the start across and down, its corner dropped", &cornered, {b1}, {30.0f, 45.0f}},
      {"the start across and down", &plain, {b1}, {30.0f, 45.0f}},
      {"the end up and back", &plain, {b2}, {-15.0f, -30.0f}},
      {"the start far below", &plain, {b1}, {0.0f, 120.0f}},
  };
  for (const Case& c : cases) {
    Scene scene = *c.start;
    const std::vector<geom::Pos2> before = (scene.drawing(), scene.presentation.route(wire)->points());
    std::vector<geom::Pos2> previewed;
    {
      widget::Drawing view = scene.drawing();
      // The frames of the drag, each carrying the whole offset so far.
      for (int step = 1; step <= 3; ++step) {
        const float part = static_cast<float>(step) / 3.0f;
        std::vector<widget::Move> moves;
        for (const ShapeId s : c.shapes) moves.emplace_back(s, geom::Vec2{c.by.x * part, c.by.y * part});
        (void)view.suppose_drag(moves);
      }
      previewed = view.presentation.route(wire)->points();
    }
    EXPECT_NE(previewed, before) << c.name << ": the preview moved the wire";

    ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(c.shapes, c.by); })) << c.name;
    scene.drawing();
    EXPECT_EQ(scene.presentation.route(wire)->points(), previewed)
        << c.name << ": drag preview geometry must equal the committed geometry (no release snap)";
  }
}

// A sheet whose wires store no corners is laid by the router on every
// refresh. A drag far from wire 9 changes the lattice it is laid on, but
// not the wire: the frame keeps it where it was drawn, and so must the
// commit.
TEST(PreviewCommit, AWireWithoutCornersFarFromTheDragStaysWhereTheFrameDrewIt) {
  const std::string text = R"({"version":3,"blocks":{
      "b5":{"rect":{"top_left":{"y":16},"size":{"w":8,"h":7}}},
      "b9":{"rect":{"top_left":{"y":32},"size":{"w":8,"h":7}}},
      "b11":{"rect":{"top_left":{"x":48,"y":32},"size":{"w":8,"h":7}}}},
    "pins":{"p20":{"owner":"b5","name":"q3","slot":{"side":"East","offset":1},"dir":"Output"},
            "p34":{"owner":"b9","name":"q1","slot":{"offset":1}}},
    "routes":{"r9":{"from":"p20","to":"p34"}}})";
  auto parsed = store::document_file::parse(text, "unsettled.json");
  ASSERT_TRUE(parsed.has_value());
  auto opened = lowered_scene(*parsed);
  ASSERT_TRUE(opened.has_value());
  Scene& scene = *opened;
  const doc::RouteId wire{9};
  const ShapeId b11[] = {ShapeId::rect(doc::BlockId{11})};
  const geom::Vec2 by{90.0f, -75.0f};
  const auto drawn = [&](const presentation::Presentation& p) {
    std::string out;
    for (const geom::Pos2 at : p.route(wire)->points()) out += fmt::format("({},{})", at.x, at.y);
    return out;
  };
  const std::string before = (scene.drawing(), drawn(scene.presentation));
  std::string previewed;
  {
    widget::Drawing view = scene.drawing();
    const widget::Move moves[] = {{b11[0], by}};
    (void)view.suppose_drag(moves);
    previewed = drawn(view.presentation);
  }
  EXPECT_EQ(previewed, before) << "the frame keeps a wire the drag does not disturb";
  ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(b11, by); }));
  scene.drawing();
  EXPECT_EQ(drawn(scene.presentation), previewed) << "the wire moved on release";
}

// A block too short for its pins rides them all up, as far as its lowest
// pin allows: a pin moved off the lowest slot or onto it moves every
// other pin's anchor with the release, and the frame shows them there.
TEST(PreviewCommit, APinDragOnAShortBlockPreviewsEveryPinWhereItsReleasePutsIt) {
  // b1 (60 px: no slot below the first) rides p3 (East 2) and p4 (East 3)
  // up by two, to rows 0 and 1; r7 and r8 join them to p5 and p6 of b2.
  Scene start;
  start.document = editor::testing::DocBuilder()
                       .block(1, 0, editor::testing::cells(0, 0, 4, 4))
                       .block(2, 0, editor::testing::cells(20, 0, 4, 13))
                       .pin(3, 1, {doc::PinSide::East, 2})
                       .pin(4, 1, {doc::PinSide::East, 3})
                       .pin(5, 2, {doc::PinSide::West, 0})
                       .pin(6, 2, {doc::PinSide::West, 1})
                       .route(7, 0, 3, 5)
                       .route(8, 0, 4, 6)
                       .build();
  // To East 0 and 1 the ride shrinks, to East 4 it grows.
  for (const std::uint32_t offset : {0u, 1u, 4u}) {
    Scene scene = start;
    const std::optional<std::string> differs =
        editor::testing::pin_drag_differs_from_release(scene, doc::PinId{3}, {doc::PinSide::East, offset});
    EXPECT_FALSE(differs) << "p3 to East " << offset << ": " << *differs;
  }
}

}  // namespace
}  // namespace quernel::editor::session
