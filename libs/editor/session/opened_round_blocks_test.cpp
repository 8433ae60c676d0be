// A document opened with a wire the router can only take straight through
// a block (its anchor on that block's side, where the lattice holds no
// node): the refresh lays it round the block as a solve does, on opening,
// after an undo back to it, and after a change elsewhere alike.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "doc/id.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/shape/obstacles.h"
#include "editor/widget/drawing.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_promote.h"
#include "editor/widget/wires/wire_detour.h"
#include "store/document_file.h"

namespace quernel::editor::session {
namespace {

// b1's East pin p1 (its anchor at (11, 6)) wired to b2 far to the right,
// with no stored corner; b3 stands with its west side on column 11 across
// row 6, between them.
constexpr std::string_view TOUCHING_BLOCK = R"({
  "version": 3,
  "blocks": {
    "b1": {"rect": {"top_left": {"x": 2, "y": 4}, "size": {"w": 8, "h": 7}}},
    "b2": {"rect": {"top_left": {"x": 40, "y": 4}, "size": {"w": 8, "h": 7}}},
    "b3": {"rect": {"top_left": {"x": 11, "y": 2}, "size": {"w": 8, "h": 7}}}
  },
  "pins": {
    "p1": {"owner": "b1", "slot": {"side": "East"}, "dir": "Output"},
    "p2": {"owner": "b2"}
  },
  "routes": {
    "r1": {"from": "p1", "to": "p2"}
  }
})";

// How many legs of the wire run through the inside of a shape.
std::size_t legs_through_shapes(Scene& scene, doc::RouteId id) {
  const widget::Drawing d = scene.drawing();
  const presentation::RouteGeometry* g = d.presentation.route(id);
  EXPECT_NE(g, nullptr);
  if (g == nullptr) return 0;
  const widget::Obstacles obstacles(shape::obstacle_rects_overridden(d.routing_shapes(), {}));
  return widget::legs_inside(widget::drawn_corners(*g), obstacles);
}

presentation::IdMap<presentation::RouteEdge> drawn(Scene& scene, doc::RouteId id) {
  return scene.drawing().presentation.route(id)->edges;
}

TEST(OpenedRoundBlocks, AWireTheRouterTakesThroughABlockIsLaidRoundIt) {
  auto parsed = store::document_file::parse(TOUCHING_BLOCK, "touching-block.json");
  ASSERT_TRUE(parsed.has_value());
  auto made = lowered_scene(*parsed);
  ASSERT_TRUE(made.has_value());
  Scene scene = std::move(*made);
  const doc::RouteId r1{1};
  EXPECT_EQ(legs_through_shapes(scene, r1), 0u);
  const auto opened = drawn(scene, r1);
  const doc::Document as_opened = scene.document;

  // A change elsewhere (b2 moved down a cell, r1 on its pin) and an undo
  // back: the refresh lays it round again, as on opening.
  const shape::ShapeId b2 = shape::ShapeId::rect(doc::BlockId{2});
  ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(std::span(&b2, 1), {0.0f, 15.0f}); }));
  EXPECT_EQ(legs_through_shapes(scene, r1), 0u);
  scene.document = as_opened;
  EXPECT_EQ(legs_through_shapes(scene, r1), 0u);
  EXPECT_EQ(drawn(scene, r1), opened);

  // A move of a block elsewhere, which the refresh brings up to date
  // without laying the scope whole, leaves it round too.
  const shape::ShapeId b1 = shape::ShapeId::rect(doc::BlockId{1});
  ASSERT_TRUE(scene.commit([&](widget::Drawing& d) { d.move_shapes(std::span(&b1, 1), {0.0f, -15.0f}); }));
  EXPECT_EQ(legs_through_shapes(scene, r1), 0u);
  Scene fresh;
  fresh.document = scene.document;
  EXPECT_EQ(drawn(fresh, r1), drawn(scene, r1));
}

}  // namespace
}  // namespace quernel::editor::session
