/*
 * Tests how a scene's drawing keeps laid wires and pin accents in step with its document. Wires
 * are built as create ops by `wire`, and a recorded trace counts how many times
 * `materialize_document` ran, so each test can check how often wires were laid. The tests cover
 * four things: the scale scene opening current, laying once per new document stamp, pins taking
 * the accent of their highest-id wire, and each block laying its interior wires only when drawn as
 * the scope.
 */
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "doc/op_codes.h"
#include "editor/edit/create.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/wires/testing/route_validity.h"
#include "trace/recording_subscriber.h"
#include "doc/grid_bridge.h"

namespace quernel::editor::session {
namespace {


// Builds a create op for one route. The tests pass owner 0 for wires seen from the root drawing
// and a block id for wires drawn inside that block.
doc::OpCodes wire(std::uint32_t id, std::uint32_t owner, std::uint32_t from, std::uint32_t to, doc::Role role) {
  doc::Route r;
  r.owner = doc::BlockId{owner};
  r.from = doc::PinId{from};
  r.to = doc::PinId{to};
  r.role = role;
  return doc::op::create(doc::RouteId{id}, std::move(r));
}

// The corners are kept in the order given, min first, with nothing swapped or checked.
geom::Rect px(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// How many times the wires of a whole document were laid.
struct Materializations {
  // `recorder` is declared before `on` because members are built in declaration order and `on` is
  // built from `recorder`.
  trace::RecordingSubscriber recorder;
  trace::ScopedSubscriber on{recorder};

  // Counts entries into `materialize_document` and then clears the records, so each call reports
  // only what happened since the previous call. The bool adds as 0 or 1.
  std::size_t take() {
    std::size_t n = 0;
    for (const trace::Record& r : recorder.records())
      n += r.kind == trace::Record::Kind::Enter && r.text == "materialize_document";
    recorder.clear();
    return n;
  }
};

// Sides 4 and 10 both open scoped inside the title block's top rather than at the root, with index
// and route stamps matching the document. A side one past MAX_SIDE must be refused.
TEST(ScaleScene, OpensInsideTheGridWithEveryWireLaid) {
  for (const std::uint64_t n : {std::uint64_t{4}, std::uint64_t{10}}) {
    auto scene = scale_scene(n);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->scopes, BlockPath({scene->document.content().title_block.top}));
    EXPECT_FALSE(scene->scopes.is_root());
    EXPECT_EQ(scene->index.stamp, scene->document.stamp());
    EXPECT_EQ(scene->presentation.routes.stamp, scene->document.stamp());
    EXPECT_TRUE(editor::testing::assert_all_routes_valid(scene->document, scene->presentation)) << n << " x " << n;

    // The first drawing finds everything current.
    Materializations laid;
    // The counter starts after `scale_scene` has already refreshed the routes, so a count of 0
    // shows that refresh left nothing stale for the drawing.
    const widget::Drawing d = scene->drawing();
    EXPECT_EQ(laid.take(), 0u);
    EXPECT_EQ(d.scope_route_ids().size(), scene->document.content().routes.size());
  }
  EXPECT_FALSE(scale_scene(doc::fixtures::scale::MAX_SIDE + 1));
}

// The first drawing lays once, a second drawing of the same document lays nothing, and a drawing
// after `apply` lays once more.
TEST(SceneDrawing, RefreshesOncePerDocument) {
  Scene scene = *Scene::make({
      block_in(doc::BlockId{1}, std::nullopt, px(0, 0, 40, 40)),
      block_in(doc::BlockId{2}, std::nullopt, px(150, 0, 190, 40)),
      pin_at(doc::PinId{3}, doc::BlockId{1}, "a", 0, doc::PinSide::East, {}),
      pin_at(doc::PinId{4}, doc::BlockId{2}, "b", 0, doc::PinSide::West, {}),
      wire(5, 0, 3, 4, doc::Role::Accent2),
  });
  Materializations laid;
  {
    const widget::Drawing d = scene.drawing();
    EXPECT_EQ(laid.take(), 1u);
    ASSERT_NE(d.presentation.route(doc::RouteId{5}), nullptr);
    EXPECT_EQ(d.presentation.route(doc::RouteId{5})->start, (doc::GridPoint{4, 2}));
    // As the expectations here and below show, a wire of role AccentN marks its pins with N−1:
    // Accent2 gives 1, and Accent3 and Accent5 give 2 and 4. Accent0 gives no accent.
    EXPECT_EQ(d.presentation.shape_accents(std::nullopt).pin(doc::PinId{3}), 1);
  }
  scene.drawing();
  EXPECT_EQ(laid.take(), 0u);

  // A new document is seen without being told, the gesture left alone.
  scene.gesture.allocator.routes = 9;
  ASSERT_TRUE(scene.apply({doc::op::remove(doc::RouteId{5})}));
  const widget::Drawing d = scene.drawing();
  EXPECT_EQ(laid.take(), 1u);
  EXPECT_EQ(d.presentation.route(doc::RouteId{5}), nullptr);
  // Route 5 was the only wire on pin 3, so removing it clears the accent to nullopt rather than
  // leaving the old 1.
  EXPECT_EQ(d.presentation.shape_accents(std::nullopt).pin(doc::PinId{3}), std::nullopt);
  EXPECT_EQ(scene.gesture.allocator.routes, 9u);
  EXPECT_EQ(scene.index.stamp, scene.document.stamp());
}

// Two blocks, wires 6 (Accent3) and 7 (Accent5) from pin 3 of the first to
// pins 4 and 5 of the second.
Scene two_wires_from_pin_3() {
  return *Scene::make({
      block_in(doc::BlockId{1}, std::nullopt, px(0, 0, 40, 100)),
      block_in(doc::BlockId{2}, std::nullopt, px(150, 0, 190, 100)),
      pin_at(doc::PinId{3}, doc::BlockId{1}, "a", 0, doc::PinSide::East, {}),
      pin_at(doc::PinId{4}, doc::BlockId{2}, "b", 0, doc::PinSide::West, {}),
      pin_at(doc::PinId{5}, doc::BlockId{2}, "c", 1, doc::PinSide::West, {}),
      wire(6, 0, 3, 4, doc::Role::Accent3),
      wire(7, 0, 3, 5, doc::Role::Accent5),
  });
}

// Pin 3 is shared by r6 and r7 and takes r7's value of 4 because r7 has the higher id. Pins 4 and
// 5 each have a single wire and take that wire's accent.
TEST(SceneDrawing, PinsTakeTheAccentOfTheirHighestWire) {
  Scene scene = two_wires_from_pin_3();
  {
    const widget::Drawing d = scene.drawing();
    const presentation::ShapeAccents root = d.presentation.shape_accents(std::nullopt);
    EXPECT_EQ(root.pin(doc::PinId{3}), 4);  // r7 (Accent5) over r6
    EXPECT_EQ(root.pin(doc::PinId{4}), 2);
    EXPECT_EQ(root.pin(doc::PinId{5}), 4);
  }
  // A plain wire with a higher id takes the accent away from the shared pin.
  ASSERT_TRUE(scene.apply({wire(8, 0, 5, 3, doc::Role::Accent0)}));
  const widget::Drawing d = scene.drawing();
  const presentation::ShapeAccents root = d.presentation.shape_accents(std::nullopt);
  EXPECT_EQ(root.pin(doc::PinId{3}), std::nullopt);
  EXPECT_EQ(root.pin(doc::PinId{5}), std::nullopt);
  EXPECT_EQ(root.pin(doc::PinId{4}), 2);
}

// A refresh brings the accents up to the changes since the last: a wire
// whose corners alone change leaves them, one whose role or ends change in
// the same commit moves them.
TEST(SceneDrawing, AccentsFollowRolesAndEndsNotCorners) {
  Scene scene = two_wires_from_pin_3();
  (void)scene.drawing();
  // Replaces a wire's corners with two waypoints in column x, at rows 2 and 5. Neither the ends
  // nor the role change.
  const auto corners = [](std::int32_t x) {
    return doc::RouteUpdate{doc::RouteUpdate::Waypoints{{doc::Waypoint{{x, 2}}, doc::Waypoint{{x, 5}}}}};
  };
  const auto role = [](doc::Role r) { return doc::RouteUpdate{doc::RouteUpdate::Role{r}}; };
  struct Case {
    const char* what;
    std::vector<doc::OpCodes> ops;
    std::optional<std::uint8_t> pin3, pin4, pin5;
  };
  // The cases run in order on one scene, each starting from the state the last one left. Case 1
  // only moves corners, so 4,2,4 stays. Case 2 makes r6 plain, so pin 4 loses its accent while r7
  // still gives 4. Case 3 turns r7 into Accent3, giving 2 on pins 3 and 5. Case 4 removes r7, and
  // plain r6 gives nothing anywhere.
  const Case cases[] = {
      {"corners of both", {doc::op::update(doc::RouteId{6}, corners(6)), doc::op::update(doc::RouteId{7}, corners(7))}, 4, 2, 4},
      {"corners of the higher, role of the lower",
       {doc::op::update(doc::RouteId{7}, corners(8)), doc::op::update(doc::RouteId{6}, role(doc::Role::Accent0))}, 4, std::nullopt, 4},
      {"corners and role of the higher",
       {doc::op::update(doc::RouteId{7}, corners(9)), doc::op::update(doc::RouteId{7}, role(doc::Role::Accent3))}, 2, std::nullopt, 2},
      {"the higher removed, corners of the lower", {doc::op::remove(doc::RouteId{7}), doc::op::update(doc::RouteId{6}, corners(7))},
       std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(scene.apply(c.ops)) << c.what;
    const widget::Drawing d = scene.drawing();
    const presentation::ShapeAccents root = d.presentation.shape_accents(std::nullopt);
    EXPECT_EQ(root.pin(doc::PinId{3}), c.pin3) << c.what;
    EXPECT_EQ(root.pin(doc::PinId{4}), c.pin4) << c.what;
    EXPECT_EQ(root.pin(doc::PinId{5}), c.pin5) << c.what;
  }
}

// Two sibling blocks each wire two of their own ports inside: each wire is
// laid from its own block's view when that block is first drawn (drawing
// the root lays neither), and each block shows its own; the refresh of the
// whole document lays both.
TEST(SceneDrawing, EachBlockLaysItsOwnInteriorWires) {
  Scene scene = *Scene::make({
      block_in(doc::BlockId{1}, std::nullopt, px(0, 0, 40, 40)),
      block_in(doc::BlockId{2}, std::nullopt, px(150, 0, 190, 40)),
      pin_at(doc::PinId{3}, doc::BlockId{1}, "i", 0, doc::PinSide::West, px(0, 0, 45, 30)),
      pin_at(doc::PinId{4}, doc::BlockId{1}, "o", 0, doc::PinSide::East, px(300, 0, 345, 30)),
      pin_at(doc::PinId{5}, doc::BlockId{2}, "i", 0, doc::PinSide::West, px(0, 90, 45, 120)),
      pin_at(doc::PinId{6}, doc::BlockId{2}, "o", 0, doc::PinSide::East, px(300, 90, 345, 120)),
      wire(7, 1, 3, 4, doc::Role::Accent0),
      wire(8, 2, 5, 6, doc::Role::Accent0),
  });
  // Drawing the root lays neither interior wire, since each belongs to a child block.
  scene.drawing();
  EXPECT_EQ(scene.presentation.route(doc::RouteId{7}), nullptr);
  EXPECT_EQ(scene.presentation.route(doc::RouteId{8}), nullptr);

  struct Case {
    doc::BlockId block;
    doc::RouteId wire;
    doc::PinId start;
  };
  for (const Case c : {Case{doc::BlockId{1}, doc::RouteId{7}, doc::PinId{3}},
                       Case{doc::BlockId{2}, doc::RouteId{8}, doc::PinId{5}}}) {
    // Switching the scope to one block and drawing lays just that block's wire. Its start must be
    // the grid point of its first pin's anchor.
    scene.scopes = BlockPath({c.block});
    const widget::Drawing d = scene.drawing();
    EXPECT_EQ(d.scope_route_ids(), std::vector<doc::RouteId>{c.wire});
    const auto start = d.anchor(c.start);
    ASSERT_TRUE(start);
    EXPECT_EQ(d.presentation.route(c.wire)->start, doc::grid_point_of(*start));
  }
  EXPECT_TRUE(editor::testing::assert_all_routes_valid(scene.document, scene.presentation));

  // A fresh presentation refreshed from the whole document lays both wires at once. Matching it
  // against the scene's presentation shows that laying per block gives the same geometry.
  presentation::Presentation whole;
  widget::refresh_routes(whole, scene.index.view(scene.document));
  EXPECT_TRUE(editor::testing::assert_all_routes_valid(scene.document, whole));
  for (const doc::RouteId id : {doc::RouteId{7}, doc::RouteId{8}})
    EXPECT_TRUE(*whole.route(id) == *scene.presentation.route(id)) << "r" << id.value;
}

}  // namespace
}  // namespace quernel::editor::session
