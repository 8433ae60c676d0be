// Moving shapes through a drawing, each gesture sealed and folded by the
// session.

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/shape/world_rect.h"
#include "editor/testing/doc_print.h"
#include "editor/testing/print.h"
#include "editor/edit/trimmed_approach.h"
#include "editor/widget/drawing_movement.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::session {
namespace {

using editor::testing::committed;
using editor::testing::editing;
using editor::testing::reading;
using shape::ShapeId;
using widget::Drawing;
using Lines = std::vector<std::string>;
using Corners = std::vector<doc::Waypoint>;

constexpr doc::BlockId B1{1};
constexpr doc::BlockId B2{2};
// BOX is a 40 by 40 square at the origin and serves as the default block or image rect in the
// tests below.
const geom::Rect BOX{{0.0f, 0.0f}, {40.0f, 40.0f}};

// rect_of and icon_of dereference the lookup without a check, so the block must exist in the
// scene's document.
geom::Rect rect_of(const Scene& scene, doc::BlockId block) { return shape::world_rect(scene.document.block(block)->rect); }
geom::Rect icon_of(const Scene& scene, doc::BlockId block) {
  return shape::world_rect(scene.document.block(block)->icon.rect);
}

// wire builds a create op-code for route id running from pin from to pin to, with its corners
// moved into the route's waypoints.
doc::OpCodes wire(doc::RouteId id, doc::PinId from, doc::PinId to, Corners corners) {
  doc::Route route;
  route.from = from;
  route.to = to;
  route.waypoints = std::move(corners);
  return doc::op::create(id, std::move(route));
}

// The expected riding set is the sample's pin p3 plus the listed port p8, so the unknown block b9
// contributes nothing; with no blocks and no ports the set is empty.
TEST(MovedSet, RidingPins) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  reading(scene, [](const Drawing& d) {
    const auto riding = d.riding_pins({B1, doc::BlockId{9}}, {doc::PinId{8}});
    EXPECT_EQ(riding, (std::unordered_set<doc::PinId>{doc::PinId{3}, doc::PinId{8}}));
    EXPECT_TRUE(d.riding_pins({}, {}).empty());
  });
}

// Three cases check that moving a block drags its icon, that also selecting the icon does not move
// it a second time, and that an icon moved alone is kept within its block.
TEST(DrawingMove, IconsTravelWithTheirBlocksOnceAndStayInside) {
  const auto scene_with_icon = [] {
    return *Scene::make({asset(), block_in(B1, std::nullopt, BOX),
                         icon(B1, {{8.0f, 8.0f}, {32.0f, 32.0f}})});
  };
  // The icon {8,8}-{32,32} shifted by 60 in x gives {68,8}-{92,32}; moving it once for the block
  // and again for its own selection would put it at x 128 instead.
  const geom::Rect moved_icon{{68.0f, 8.0f}, {92.0f, 32.0f}};

  Scene alone = scene_with_icon();
  committed(alone, [](Drawing& d) { d.move_shape(ShapeId::rect(B1), {60.0f, 0.0f}); });
  EXPECT_EQ(icon_of(alone, B1), moved_icon);

  Scene both = scene_with_icon();
  const std::vector<ShapeId> pair{ShapeId::rect(B1), ShapeId::icon(B1)};
  committed(both, [&](Drawing& d) { d.move_shapes(pair, {60.0f, 0.0f}); });
  EXPECT_EQ(icon_of(both, B1), moved_icon);

  Scene icon_only = scene_with_icon();
  // A shift of 1000 in each axis must still change the icon, yet both of its corners must end
  // inside the block's 0..40 square.
  committed(icon_only, [](Drawing& d) { d.move_shape(ShapeId::icon(B1), {1000.0f, 1000.0f}); });
  const geom::Rect block = rect_of(icon_only, B1);
  const geom::Rect icon = icon_of(icon_only, B1);
  EXPECT_NE(icon, (geom::Rect{{8.0f, 8.0f}, {32.0f, 32.0f}}));
  EXPECT_TRUE(block.contains(icon.min) && block.contains(icon.max)) << debug_text(icon);
}

TEST(DrawingMove, ImagesMoveFreelyAndNeverBlockAMove) {
  Scene free = *Scene::make({image(doc::ImageId{1}, std::nullopt, BOX)});
  const std::vector<ShapeId> picture{ShapeId::image({1})};
  committed(free, [&](Drawing& d) { d.move_shapes(picture, {15.0f, 30.0f}); });
  // The 40 by 40 image at the origin shifted by (15, 30) lands at {15,30}-{55,70}.
  EXPECT_EQ(shape::world_rect(free.document.image(doc::ImageId{1})->rect), (geom::Rect{{15.0f, 30.0f}, {55.0f, 70.0f}}));

  // The image spans x 40..80, so the block moved 30 to the right overlaps it; the move is still
  // committed, and it authors only the block's update.
  Scene beside = *Scene::make({block_in(B1, std::nullopt, BOX),
                               image(doc::ImageId{1}, std::nullopt, {{40.0f, 0.0f}, {80.0f, 40.0f}})});
  EXPECT_EQ(committed(beside, [](Drawing& d) { d.move_shape(ShapeId::rect(B1), {30.0f, 0.0f}); }),
            Lines{"block b1 update"});

  // The image lies under the block; after the block moves to x 60 the image keeps its rect, so
  // images do not ride along with blocks.
  const geom::Rect under{{15.0f, 15.0f}, {25.0f, 25.0f}};
  Scene below = *Scene::make({block_in(B1, std::nullopt, BOX), image(doc::ImageId{1}, std::nullopt, under)});
  committed(below, [](Drawing& d) { d.move_shape(ShapeId::rect(B1), {60.0f, 0.0f}); });
  EXPECT_EQ(rect_of(below, B1).min, (geom::Pos2{60.0f, 0.0f}));
  EXPECT_EQ(shape::world_rect(below.document.image(doc::ImageId{1})->rect), under);
}

TEST(DrawingMove, GroupsRefuseOnlyTheOverlapsTheyCreate) {
  // blocks lays out 40 by 40 squares on y 0 with left edges at xs and ids numbered from 1 in that
  // order.
  const auto blocks = [](std::vector<float> xs) {
    std::vector<doc::OpCodes> ops;
    for (std::uint32_t i = 0; i < xs.size(); ++i)
      ops.push_back(block_in(doc::BlockId{i + 1}, std::nullopt, {{xs[i], 0.0f}, {xs[i] + 40.0f, 40.0f}}));
    return *Scene::make(std::move(ops));
  };
  const auto left = [](const Scene& s, std::uint32_t id) { return rect_of(s, doc::BlockId{id}).min.x; };

  // b1 moved by 120 would land exactly on b2 at x 120, so the move authors nothing and b1 stays at
  // x 0.
  Scene clear = blocks({0.0f, 120.0f});
  const std::vector<ShapeId> first{ShapeId::rect(B1)};
  EXPECT_EQ(committed(clear, [&](Drawing& d) { d.move_shapes(first, {120.0f, 0.0f}); }), Lines{});
  EXPECT_EQ(left(clear, 1), 0.0f);

  // b1 at 0..40 and b2 at 10..50 already overlap, and b1 at 15 still overlaps b2; the move goes
  // through because that overlap was not created by it.
  Scene overlapping = blocks({0.0f, 10.0f});
  EXPECT_EQ(committed(overlapping, [&](Drawing& d) { d.move_shapes(first, {15.0f, 0.0f}); }), Lines{"block b1 update"});
  EXPECT_EQ(left(overlapping, 1), 15.0f);

  // b3 at 30..70 overlaps b1 and b4 at 150..190 overlaps b2; moved 15 right together, they land at
  // 45 and 165, which are clear of both, and each moves.
  Scene four = blocks({0.0f, 120.0f, 30.0f, 150.0f});
  const std::vector<ShapeId> pair{ShapeId::rect({3}), ShapeId::rect({4})};
  committed(four, [&](Drawing& d) { d.move_shapes(pair, {15.0f, 0.0f}); });
  EXPECT_EQ(left(four, 3), 45.0f);
  EXPECT_EQ(left(four, 4), 165.0f);
}

TEST(DrawingMove, WiresTravelRigidlyOrLoseTheirStaleApproach) {
  // Three tall blocks; r8 joins b1 to b2 and r9 joins b2 to b3.
  const auto tall = [](std::uint32_t id, float x) { return block_in(doc::BlockId{id}, std::nullopt, {{x, 0.0f}, {x + 40.0f, 120.0f}}); };
  // Corners are in grid units with a lock flag, separate from the pixel rects of the blocks.
  const Corners r8{{{10, 2}, false}, {{10, 5}, false}};
  const Corners r9{{{30, 2}, false}, {{30, 5}, false}};
  Scene scene = *Scene::make({tall(1, 0.0f), tall(2, 300.0f), tall(3, 600.0f),
                              pin_at(doc::PinId{4}, B1, "", 0, doc::PinSide::East, {}),
                              pin_at(doc::PinId{5}, B2, "", 0, doc::PinSide::West, {}),
                              pin_at(doc::PinId{6}, B2, "", 0, doc::PinSide::East, {}),
                              pin_at(doc::PinId{7}, doc::BlockId{3}, "", 0, doc::PinSide::West, {}),
                              wire(doc::RouteId{8}, doc::PinId{4}, doc::PinId{5}, r8),
                              wire(doc::RouteId{9}, doc::PinId{6}, doc::PinId{7}, r9)});
  // Both ends of r8 ride, so its corners move rigidly: 60 pixels down raises each y by 4 (2 to 6,
  // 5 to 9). r9 has only its b2 end riding, so its approach is trimmed, and here that leaves no
  // corners.
  const std::vector<ShapeId> pair{ShapeId::rect(B1), ShapeId::rect(B2)};
  EXPECT_EQ(committed(scene, [&](Drawing& d) { d.move_shapes(pair, {0.0f, 60.0f}); }),
            (Lines{"block b1 update", "block b2 update", "route r8 update", "route r9 update"}));
  EXPECT_EQ(scene.document.route(doc::RouteId{8})->waypoints, (Corners{{{10, 6}, false}, {{10, 9}, false}}));
  EXPECT_EQ(scene.document.route(doc::RouteId{9})->waypoints, Corners{});

  // The sample's one corner is the approach of the moved end.
  Scene sample = two_blocks_with_a_routed_waypoint();
  const std::vector<ShapeId> b1{ShapeId::rect(B1)};
  committed(sample, [&](Drawing& d) { d.move_shapes(b1, {15.0f, 0.0f}); });
  EXPECT_EQ(sample.document.route(doc::RouteId{5})->waypoints, Corners{});
}

TEST(DrawingMove, ADragTrimsTheApproachOfWiresWithOneEndOnTheBlock) {
  Scene sample = two_blocks_with_a_routed_waypoint();
  const std::vector<ShapeId> b1{ShapeId::rect(B1)};
  // A single move_shape does not trim; a gesture calls trim_partial_route_approaches afterwards,
  // and both edits fold into one commit, giving the block and route updates.
  EXPECT_EQ(committed(sample,
                      [&](Drawing& d) {
                        d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f});
                        d.trim_partial_route_approaches(b1);
                      }),
            (Lines{"block b1 update", "route r5 update"}));
  EXPECT_EQ(sample.document.route(doc::RouteId{5})->waypoints, Corners{});
  EXPECT_EQ(rect_of(sample, B1).min.x, 15.0f);

  // A locked first corner keeps the wire whole; a wire with both ends on the
  // block and one with neither end on it are left alone.
  const Corners locked{{{20, 4}, true}, {{20, 6}, false}};
  // b1 is 120 tall, so p3 and p5 sit at separate east slots of b1 and p4 and p6 at separate west
  // slots of b2; r8 has both ends on b1, and r9 has neither.
  Scene scene = *Scene::make({block_in(B1, std::nullopt, {{0.0f, 0.0f}, {40.0f, 120.0f}}),
                              block_in(B2, std::nullopt, {{120.0f, 0.0f}, {160.0f, 40.0f}}),
                              pin_at(doc::PinId{3}, B1, "", 0, doc::PinSide::East, {}),
                              pin_at(doc::PinId{4}, B2, "", 0, doc::PinSide::West, {}),
                              pin_at(doc::PinId{5}, B1, "", 1, doc::PinSide::East, {}),
                              pin_at(doc::PinId{6}, B2, "", 1, doc::PinSide::West, {}),
                              wire(doc::RouteId{7}, doc::PinId{3}, doc::PinId{4}, locked),
                              wire(doc::RouteId{8}, doc::PinId{3}, doc::PinId{5}, {{{5, 5}, false}}),
                              wire(doc::RouteId{9}, doc::PinId{6}, doc::PinId{4}, {{{5, 5}, false}})});
  // The stamp comparison shows the document itself is untouched, not merely that no op-code lines
  // were printed.
  const doc::DocStamp stamp = scene.document.stamp();
  EXPECT_EQ(committed(scene, [&](Drawing& d) { d.trim_partial_route_approaches(b1); }), Lines{});
  EXPECT_EQ(scene.document.stamp(), stamp);
}

// Against the rule stated plainly: every wire of the scope with exactly one
// riding end loses that end's approach, and nothing else changes. Scenes
// with wires inside a child block ending on the moved block's pins, root
// ports, wires with both or neither end riding, and locked corners.
TEST(DrawingMove, TrimmingFindsExactlyTheScopesWiresWithOneRidingEnd) {
  // A fixed seed makes every round reproducible, so a failure can be replayed by its round number.
  std::mt19937 rng(7);
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  for (int round = 0; round < 40; ++round) {
    std::vector<doc::OpCodes> ops;
    constexpr std::uint32_t BLOCKS = 5;  // b1..b4 at the root, b5 inside b1
    for (std::uint32_t b = 1; b <= BLOCKS; ++b) {
      // Root blocks b1..b4 sit 150 pixels apart starting at x 150, while b5 lies at x 15 inside
      // b1's 150..210 span.
      const float x = b == 5 ? 15.0f : 150.0f * static_cast<float>(b);
      const std::optional<doc::BlockId> parent = b == 5 ? std::optional{B1} : std::nullopt;
      ops.push_back(block_in(doc::BlockId{b}, parent, {{x, 15.0f}, {x + 60.0f, 90.0f}}));
    }
    // Pins 10..29: owned by a block, or a root port.
    std::vector<std::optional<doc::BlockId>> owner_of;
    for (std::uint32_t p = 0; p < 20; ++p) {
      // A draw of 0 makes a root port; 1 to 5 names the owning block, so pins inside b5 also
      // occur.
      const std::uint32_t o = pick(BLOCKS + 1);
      owner_of.push_back(o == 0 ? std::nullopt : std::optional{doc::BlockId{o}});
      ops.push_back(pin_at(doc::PinId{10 + p}, owner_of.back(), "", p, doc::PinSide::East, {}));
    }
    for (std::uint32_t r = 0; r < 25; ++r) {
      Corners corners;
      // Each wire gets zero to three corners, and about a quarter of them are locked; both ends
      // are drawn from all 20 pins, so an end may repeat or both may be ports.
      for (std::uint32_t k = pick(4); k > 0; --k)
        corners.push_back({{static_cast<std::int32_t>(pick(40)), static_cast<std::int32_t>(pick(10))}, pick(4) == 0});
      ops.push_back(wire(doc::RouteId{100 + r}, doc::PinId{10 + pick(20)}, doc::PinId{10 + pick(20)}, corners));
    }
    Scene scene = *Scene::make(ops);
    // One round in three edits inside b1; the rest edit at the root.
    const bool inside = pick(3) == 0;  // the scope of b1, else the root
    if (inside) scene.scopes = BlockPath({B1});
    std::vector<ShapeId> moved;
    for (std::uint32_t b = 1; b <= BLOCKS; ++b)
      if (pick(3) == 0) moved.push_back(ShapeId::rect(doc::BlockId{b}));
    for (std::uint32_t p = 0; p < 20; ++p)
      if (!owner_of[p] && pick(3) == 0) moved.push_back(ShapeId::port(doc::PinId{10 + p}));

    // The copy is the oracle's source; index.view(before) makes the scope lookup on the next line
    // describe that same document.
    const doc::Document before = scene.document;
    scene.index.view(before);
    // When the scope lookup gives null, no wire is expected to change.
    const doc::BlockIndex* members = scene.index.scope(inside ? B1 : doc::ROOT);
    editing(scene, [&](Drawing& d) {
      // Zero deltas are enough because the moved set is used only to split the selection into
      // blocks and ports for riding_pins.
      const widget::MovedSet set = widget::moved_set_and_delta(moved, 0.0f, 0.0f);
      const auto riding = d.riding_pins(set.blocks, set.ports);
      d.trim_partial_route_approaches(moved);
      for (std::uint32_t r = 0; r < 25; ++r) {
        const doc::RouteId id{100 + r};
        const doc::Route* route = before.route(id);
        ASSERT_NE(route, nullptr);
        Corners expected = route->waypoints;
        const bool from = riding.contains(route->from);
        const bool to = riding.contains(route->to);
        // A wire of the scope with exactly one riding end expects trimmed_approach at that end;
        // every other wire, including one with both ends or neither end riding, expects its
        // corners unchanged.
        if (members != nullptr && members->routes.contains(id) && from != to)
          expected = edit::trimmed_approach(route->waypoints, from ? edit::WireEnd::From : edit::WireEnd::To);
        EXPECT_EQ(d.read().doc.route(id)->waypoints, expected) << "round " << round << ", wire " << id.value;
      }
    });
  }
}

}  // namespace
}  // namespace quernel::editor::session
