/*
 * Tests anchor_at_pos and pins_in_rect against one sample scene, first from the root and then from
 * inside block b1. Each check runs inside both_ways, once for each Drawing it hands over, so every
 * expectation must hold for all of them. Expected pins come as bare numbers in case tables, and
 * each case carries a label that is printed when it fails.
 */
#include "editor/widget/hit/anchor_pick.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "editor/testing/fixture.h"
#include "editor/widget/hit/hit_target.h"
#include "editor/widget/testing/hit_scene.h"
#include "editor/widget/testing/pointer_print.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::both_ways;
using editor::testing::HitScene;
using Pins = std::vector<doc::PinId>;

constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;

// At the root:
// - b1 (0, 0)-(45, 150): p1 East 1 (stub (45, 70)-(60, 80)), p2 West 0;
// - b2 (300, 0)-(345, 60), too short for its p3 at East 2: stored row 120,
//   ridden up to row 30;
// - b3 (600, 0)-(615, 60), one cell wide: p7 East 0 and p8 West 0;
// - b4 (750, 0)-(810, 60) with p9 East 0 and b5 (840, 0)-(900, 60) with
//   p11 West 0: their stubs meet at x = 825;
// - port p10 with its body at (30, 300)-(75, 330), facing right.
HitScene sample() {
  // Cells are 15 px here: b1 at cells (0, 0) spanning 3 by 10 gives (0, 0)-(45, 150), as the scene
  // comment above lists.
  return HitScene(DocBuilder()
                      .block(1, 0, cells(0, 0, 3, 10))
                      .block(2, 0, cells(20, 0, 3, 4))
                      .block(3, 0, cells(40, 0, 1, 4))
                      .block(4, 0, cells(50, 0, 4, 4))
                      .block(5, 0, cells(56, 0, 4, 4))
                      .pin(1, 1, {E, 1})
                      .pin(2, 1, {W, 0})
                      .pin(3, 2, {E, 2})
                      .pin(7, 3, {E, 0})
                      .pin(8, 3, {W, 0})
                      .pin(9, 4, {E, 0})
                      .pin(11, 5, {W, 0})
                      .pin(10, 0, {W, 0}, "", cells(2, 20, 3, 2))
                      .build());
}

TEST(AnchorAtPos, SnapsWithinTheMarginOfAStub) {
  HitScene scene = sample();
  both_ways(scene, [&](const Drawing& d) {
    struct Case {
      const char* what;
      geom::Pos2 at;
      std::optional<std::uint32_t> pin;
    };
    // The cases put the edge of a stub's pick box 13.5 px out on every side: from the stub (45,
    // 70)-(60, 80), 60 + 13.5 = 73.5 along x and 80 + 13.5 = 93.5 along y, which is 18.5 px below
    // the row at 75.
    const std::vector<Case> cases = {
        {"the middle of a stub", {52.5f, 75}, 1},
        {"12 px beyond the far end, in line", {72, 75}, 1},
        {"13.5 px beyond it: the grown box's edge", {73.5f, 75}, 1},
        {"just beyond that", {73.6f, 75}, std::nullopt},
        {"18.5 px below the row: the grown box's edge", {52.5f, 93.5f}, 1},
        {"18.6 px below it", {52.5f, 93.6f}, std::nullopt},
        {"a West stub", {-7.5f, 30}, 2},
        {"far from every pin", {500, 500}, std::nullopt},
        {"13 px from the ridden-up far end", {373, 30}, 3},
        {"on the stored row of the short block", {352.5f, 120}, 3},
        {"15 px from the ridden-up far end", {375, 30}, std::nullopt},
        {"beyond a port's stub", {103, 315}, 10},
        {"both stubs of a narrow block: the first pin", {607.5f, 30}, 7},
        {"two blocks' stubs: the topmost block", {825, 30}, 11},
        {"NaN", {std::nanf(""), 30}, std::nullopt},
    };
    for (const Case& c : cases) {
      // Wraps the bare number as a PinId so the comparison is between two optional<PinId> values.
      const auto expected = c.pin ? std::optional(doc::PinId{*c.pin}) : std::nullopt;
      EXPECT_EQ(anchor_at_pos(d, c.at), expected) << c.what;
    }
    // The margin reaches past the grid's own hit radius.
    EXPECT_GT(12.0f, grid::HIT_RADIUS);
    // The case 12 px beyond a stub's end expects a pick, so 12 must lie inside ROUTE_HIT_MARGIN
    // and beyond grid::HIT_RADIUS.
    EXPECT_LT(12.0f, ROUTE_HIT_MARGIN);
  });
}

TEST(AnchorAtPos, PicksTheScopesOwnPortsInsideABlock) {
  // Uses the same document with b1 as the scope, so b1's pins become the scope's ports.
  HitScene scene(sample().document, {doc::BlockId{1}});
  // Inside b1 its pins are ports, without bodies: both at (0, 0)-(0, 0), p1
  // (East, not flipped) facing left, p2 (West) facing right.
  both_ways(scene, [&](const Drawing& d) {
    // p1 faces left, so its stub lies at negative x and the point (-15, 15) falls on it, not on
    // p2.
    EXPECT_EQ(anchor_at_pos(d, {-15, 15}), doc::PinId{1});
    EXPECT_EQ(anchor_at_pos(d, {15, 15}), doc::PinId{2});
    // This point is a hit on p1 at the root, but it misses once the scope is inside b1.
    EXPECT_EQ(anchor_at_pos(d, {52.5f, 75}), std::nullopt) << "b1's own stubs are not drawn inside it";
  });
}

TEST(PinsInRect, SelectsChildBlockPinsWhoseStubsTheMarqueeMeets) {
  HitScene scene = sample();
  both_ways(scene, [&](const Drawing& d) {
    struct Case {
      const char* what;
      geom::Rect marquee;
      Pins expected;
    };
    // Rectangles are closed: a marquee that only touches the stub's corner (60, 80) still selects
    // p1, while 60.1 misses it. The root's port p10 is never selected, and the result lists pins
    // block by block in pin order.
    const std::vector<Case> cases = {
        {"a stub grown by 5 px", {{40, 65}, {65, 85}}, {doc::PinId{1}}},
        {"a partial overlap", {{55, 72}, {100, 100}}, {doc::PinId{1}}},
        {"touching the stub's corner", {{60, 80}, {70, 90}}, {doc::PinId{1}}},
        {"a hair beyond it", {{60.1f, 80}, {70, 90}}, {}},
        {"far from every block", {{1000, 1000}, {1020, 1020}}, {}},
        {"over the root's port", {{70, 290}, {110, 340}}, {}},
        {"the short block's stored row", {{340, 110}, {350, 115}}, {doc::PinId{3}}},
        {"everything: block by block, pin order",
         {{-100, -100}, {1000, 1000}},
         {doc::PinId{1}, doc::PinId{2}, doc::PinId{3}, doc::PinId{7}, doc::PinId{8}, doc::PinId{9}, doc::PinId{11}}},
    };
    for (const Case& c : cases) EXPECT_EQ(pins_in_rect(d, c.marquee), c.expected) << c.what;
  });
}

TEST(PinsInRect, NeverSelectsTheScopesOwnPorts) {
  HitScene scene(sample().document, {doc::BlockId{1}});
  both_ways(scene, [&](const Drawing& d) {
    // Even a marquee that covers both ports at (0, 0) returns no pins.
    EXPECT_EQ(pins_in_rect(d, {{-100, -100}, {100, 100}}), Pins{});
  });
}

}  // namespace
}  // namespace quernel::editor::widget
