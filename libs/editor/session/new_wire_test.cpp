// Wires drawn with the route tool: the click joining two pins, or a pin to
// a new pin on a free slot, as one gesture whose rider solves the corners,
// the refusals that leave the document as it was, and the frames before the
// click.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/grid_bridge.h"
#include "editor/edit/pin_slots.h"
#include "editor/path.h"
#include "editor/session/new_wire.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/testing/fixture.h"
#include "editor/widget/solve/settle_corners.h"
#include "geom/grid.h"
#include "store/document_file.h"

namespace quernel::editor::session {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::scene_over;

constexpr doc::PinSlot EAST0{doc::PinSide::East, 0};
constexpr doc::PinSlot WEST0{doc::PinSide::West, 0};
constexpr doc::PinSlot WEST1{doc::PinSide::West, 1};

// At the root: b1 with p3 on its East edge, and b2 lower and to the right
// with p4 on its West edge, so that a wire between them bends; b6 locked,
// with its port p5 and b11 inside it with p12; b7 holding b8 with p9, a
// pin of another scope.
doc::Document sheet() {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 4, 8))
      .pin(3, 1, EAST0)
      .block(2, 0, cells(20, 6, 4, 8))
      .pin(4, 2, WEST0)
      .locked_block(6, 0, cells(40, 0, 4, 8))
      .pin(5, 6, WEST0)
      .block(11, 6, cells(41, 1, 2, 4))
      .pin(12, 11, EAST0)
      .block(7, 0, cells(0, 30, 20, 20))
      .block(8, 7, cells(2, 32, 4, 8))
      .pin(9, 8, EAST0)
      .build();
}

TEST(AddWire, JoinsTwoPinsAndTheRiderStoresTheCornersItSolves) {
  Scene scene = scene_over(sheet());
  const auto added = add_wire(scene, doc::PinId{3}, doc::PinId{4});
  ASSERT_TRUE(added.has_value());
  ASSERT_TRUE(added->has_value()) << "the wire was refused";
  EXPECT_EQ(**added, (AddedWire{doc::RouteId{1}, std::nullopt}));
  const doc::Route* wire = scene.document.route(doc::RouteId{1});
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->from, doc::PinId{3});
  EXPECT_EQ(wire->to, doc::PinId{4});
  EXPECT_EQ(wire->owner, doc::ROOT);
  EXPECT_FALSE(wire->waypoints.empty()) << "the ends lie on different rows: the rider stored the bends";

  // The stored corners are those a settling pass solves, and the drawing
  // lays the wire through them from anchor to anchor.
  auto settled = widget::settle_corners(scene.document);
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(settled->route(doc::RouteId{1})->waypoints, wire->waypoints);
  widget::Drawing view = scene.drawing();
  const presentation::RouteGeometry* drawn = view.presentation.route(doc::RouteId{1});
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->start, doc::grid_point_of(*view.anchor(doc::PinId{3})));
  EXPECT_EQ(drawn->end, doc::grid_point_of(*view.anchor(doc::PinId{4})));
  EXPECT_EQ(drawn->edges.size(), wire->waypoints.size() + 1);
}

TEST(AddWire, AFreeSlotGetsANewPinInTheSameCommit) {
  Scene scene = scene_over(sheet());
  const auto added = add_wire(scene, doc::PinId{3}, FreeSlot{doc::BlockId{2}, WEST1});
  ASSERT_TRUE(added.has_value() && added->has_value());
  EXPECT_EQ(**added, (AddedWire{doc::RouteId{1}, doc::PinId{13}}));
  const doc::Pin* pin = scene.document.pin(doc::PinId{13});
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->owner, doc::BlockId{2});
  EXPECT_EQ(pin->slot, WEST1);
  EXPECT_EQ(scene.document.route(doc::RouteId{1})->to, doc::PinId{13});
  EXPECT_EQ(scene.last_ops.size(), 3u) << "the pin, the wire and the rider's corners, one commit";

  // The next wire mints ids above those.
  const auto again = add_wire(scene, doc::PinId{4}, FreeSlot{doc::BlockId{1}, WEST0});
  ASSERT_TRUE(again.has_value() && again->has_value());
  EXPECT_EQ(**again, (AddedWire{doc::RouteId{2}, doc::PinId{14}}));
}

TEST(AddWire, RefusalsAddNothingAndKeepTheDocument) {
  struct Case {
    std::string what;
    doc::PinId from;
    WireEnd to;
    bool read_only = false;
  };
  const Case cases[] = {
      {"read-only session", doc::PinId{3}, doc::PinId{4}, true},
      {"a pin to itself", doc::PinId{3}, doc::PinId{3}},
      {"a start pin the document lacks", doc::PinId{40}, doc::PinId{4}},
      {"an end pin the document lacks", doc::PinId{3}, doc::PinId{40}},
      {"an end pin of another scope", doc::PinId{3}, doc::PinId{9}},
      {"a taken slot", doc::PinId{3}, FreeSlot{doc::BlockId{2}, WEST0}},
      {"a slot on a locked block", doc::PinId{3}, FreeSlot{doc::BlockId{6}, WEST1}},
      {"a slot on a block of another scope", doc::PinId{3}, FreeSlot{doc::BlockId{8}, WEST0}},
      {"a slot on a block the document lacks", doc::PinId{3}, FreeSlot{doc::BlockId{40}, WEST0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene = scene_over(sheet());
    scene.read_only = c.read_only;
    const doc::DocStamp before = scene.document.stamp();
    const auto added = add_wire(scene, c.from, c.to);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(*added, std::nullopt);
    EXPECT_EQ(scene.document.stamp(), before);
    EXPECT_TRUE(scene.document.content().routes.empty());
  }

  // Inside a block the scope is that block's interior: its child's pin
  // joins a new port of the block, and a pin outside it joins nothing.
  Scene inside = scene_over(sheet(), {doc::BlockId{7}});
  const auto port = add_wire(inside, doc::PinId{9}, FreeSlot{doc::BlockId{7}, WEST0});
  ASSERT_TRUE(port.has_value() && port->has_value());
  EXPECT_EQ(inside.document.route((*port)->route)->owner, doc::BlockId{7});
  EXPECT_EQ(inside.document.pin(*(*port)->pin)->owner, doc::BlockId{7});
  const auto outside = add_wire(inside, doc::PinId{9}, doc::PinId{4});
  ASSERT_TRUE(outside.has_value());
  EXPECT_EQ(*outside, std::nullopt);

  // A locked scope takes no wire, even between its own pins.
  Scene locked = scene_over(sheet(), {doc::BlockId{6}});
  const auto in_locked = add_wire(locked, doc::PinId{5}, doc::PinId{12});
  ASSERT_TRUE(in_locked.has_value());
  EXPECT_EQ(*in_locked, std::nullopt);
  EXPECT_TRUE(locked.document.content().routes.empty());
}

// Consecutive corners differ in exactly one coordinate.
void expect_orthogonal(const std::vector<geom::Pos2>& corners) {
  for (std::size_t i = 1; i < corners.size(); ++i)
    EXPECT_TRUE((corners[i].x == corners[i - 1].x) != (corners[i].y == corners[i - 1].y))
        << fmt::format("corner {} at ({}, {})", i, corners[i].x, corners[i].y);
}

TEST(WireToolFrame, RunsFromThePinsAnchorToTheHeadsCellAroundBlocks) {
  Scene scene = scene_over(sheet());
  const widget::Drawing view = scene.drawing();
  const geom::Pos2 anchor = *view.anchor(doc::PinId{3});  // (75, 30)

  // Clear along its row: one straight leg to the head's cell.
  EXPECT_EQ(wire_tool_frame(view, doc::PinId{3}, {181.0f, 37.0f}),
            (std::vector<geom::Pos2>{anchor, {180.0f, 30.0f}}));

  // Across b2 to a head beyond it: around the block, never through it.
  const geom::Pos2 beyond{435.0f, 135.0f};
  const std::vector<geom::Pos2> around = wire_tool_frame(view, doc::PinId{3}, beyond);
  ASSERT_GE(around.size(), 3u);
  EXPECT_EQ(around.front(), anchor);
  EXPECT_EQ(around.back(), beyond);
  expect_orthogonal(around);
  const geom::Rect b2 = view.shape(shape::ShapeId::rect(doc::BlockId{2}))->gui_rect();
  for (std::size_t i = 1; i < around.size(); ++i) {
    const geom::Pos2 a = around[i - 1];
    const geom::Pos2 b = around[i];
    const bool inside_x = std::max(a.x, b.x) > b2.min.x && std::min(a.x, b.x) < b2.max.x;
    const bool inside_y = std::max(a.y, b.y) > b2.min.y && std::min(a.y, b.y) < b2.max.y;
    EXPECT_FALSE(inside_x && inside_y) << "leg " << i << " crosses b2";
  }

  // A frame weighs nothing on the router the frames share: asked again, it
  // answers the same.
  EXPECT_EQ(wire_tool_frame(view, doc::PinId{3}, beyond), around);

  // A pin with no anchor in the scope has no frame.
  EXPECT_TRUE(wire_tool_frame(view, doc::PinId{9}, beyond).empty());
  EXPECT_TRUE(wire_tool_frame(view, doc::PinId{40}, beyond).empty());
}


// A host's hand-written document: b1 at the top holds b2 and b3; inside b3
// the blocks b4 to b7, wired with no stored corners.
constexpr std::string_view NESTED_BY_HAND = R"json({
  "version": 3,
  "name": "Nested test",
  "top": "b1",
  "blocks": {
    "b1": {"rect": {"size": {"w": 60, "h": 40}}, "title": {"name": "system", "side": "Bottom"}},
    "b2": {"parent": "b1", "rect": {"top_left": {"x": 4, "y": 4}, "size": {"w": 8, "h": 7}},
           "role": "Accent2", "title": {"name": "source"}, "type_label": {"name": "Osc"}},
    "b3": {"parent": "b1", "rect": {"top_left": {"x": 30, "y": 4}, "size": {"w": 10, "h": 10}},
           "role": "Accent3", "title": {"name": "filter bank"}, "type_label": {"name": "Bank"}},
    "b4": {"parent": "b3", "rect": {"top_left": {"x": 4, "y": 4}, "size": {"w": 8, "h": 7}},
           "title": {"name": "lowpass"}, "type_label": {"name": "Filter"}},
    "b5": {"parent": "b3", "rect": {"top_left": {"x": 20, "y": 4}, "size": {"w": 8, "h": 7}},
           "title": {"name": "gain"}, "type_label": {"name": "Amp"}},
    "b6": {"parent": "b3", "rect": {"top_left": {"x": 36, "y": 10}, "size": {"w": 8, "h": 7}},
           "title": {"name": "mix"}},
    "b7": {"parent": "b3", "rect": {"top_left": {"x": 20, "y": 18}, "size": {"w": 8, "h": 7}},
           "title": {"name": "meter"}}
  },
  "pins": {
    "p1": {"owner": "b2", "name": "out", "dir": "Output", "slot": {"side": "East"}},
    "p2": {"owner": "b2", "name": "aux", "dir": "Output", "slot": {"side": "East", "offset": 1}},
    "p3": {"owner": "b3", "name": "in", "type_name": "f32",
           "rect": {"top_left": {"x": -8, "y": 5}, "size": {"w": 4, "h": 2}}},
    "p4": {"owner": "b3", "name": "out", "type_name": "f32", "dir": "Output", "slot": {"side": "East"},
           "rect": {"top_left": {"x": 52, "y": 11}, "size": {"w": 4, "h": 2}}},
    "p5": {"owner": "b4", "name": "x"},
    "p6": {"owner": "b4", "name": "y", "dir": "Output", "slot": {"side": "East"}},
    "p7": {"owner": "b5", "name": "x"},
    "p8": {"owner": "b5", "name": "y", "dir": "Output", "slot": {"side": "East"}, "tag": "G"},
    "p9": {"owner": "b6", "name": "a"},
    "p10": {"owner": "b6", "name": "b", "slot": {"side": "West", "offset": 1}},
    "p11": {"owner": "b6", "name": "out", "dir": "Output", "slot": {"side": "East"}},
    "p12": {"owner": "b7", "name": "in"}
  },
  "routes": {
    "r1": {"owner": "b1", "from": "p1", "to": "p3"},
    "r2": {"owner": "b3", "from": "p3", "to": "p5"},
    "r3": {"owner": "b3", "name": "filtered", "from": "p6", "to": "p7"},
    "r4": {"owner": "b3", "from": "p8", "to": "p9"},
    "r5": {"owner": "b3", "from": "p11", "to": "p4"}
  },
  "route_labels": {
    "x1": {"owner": "r3", "pos": 503316480}
  },
  "texts": {
    "t1": {"owner": "b3", "text": "inner scope", "pos": {"x": 4, "y": 20}, "width": 10}
  }
})json";

// The head a host passes over a free slot: the new pin's anchor, a cell
// beyond the block's edge on the slot's row.
geom::Pos2 over_free_slot(const widget::Drawing& view, doc::BlockId block, doc::PinSlot slot) {
  const geom::Rect r = view.shape(shape::ShapeId::rect(block))->gui_rect();
  const float x = slot.side == doc::PinSide::East ? r.max.x + geom::GRID_SIZE : r.min.x - geom::GRID_SIZE;
  return {x, geom::grid::pin_row(r.min.y, slot.offset)};
}

// Each route-tool frame over a free slot of a child block ends on the new
// pin's anchor and takes the way the click then lays: from several pins to
// free slots on both sides of every block, on a host's unsettled document
// and on a settled grid.
TEST(WireToolFrame, OverAFreeSlotTakesTheWayTheCommitLays) {
  auto parsed = store::document_file::parse(NESTED_BY_HAND, "host-nested.json");
  ASSERT_TRUE(parsed.has_value());
  Scene by_hand = *lowered_scene(*parsed);
  by_hand.scopes = BlockPath({doc::BlockId{1}, doc::BlockId{3}});
  ASSERT_TRUE(*add_wire(by_hand, doc::PinId{6}, doc::PinId{10}));
  Scene grid = *scale_scene(3);
  auto fixed_point = widget::settle_corners(grid.document);
  ASSERT_TRUE(fixed_point);
  grid.document = std::move(*fixed_point);

  const struct {
    std::string name;
    const Scene* start;
    std::vector<doc::PinId> from;
  } sheets[] = {{"by hand", &by_hand, {doc::PinId{8}, doc::PinId{6}, doc::PinId{11}}},
                {"3x3 grid", &grid, {}}};
  int frames = 0;
  for (const auto& sheet : sheets) {
    Scene start = *sheet.start;
    std::vector<doc::PinId> from = sheet.from;
    std::vector<std::pair<doc::BlockId, std::vector<doc::PinSlot>>> free;
    {
      const widget::Drawing view = start.drawing();
      for (const auto& [id, shape] : view.blocks_layer()) {
        const doc::BlockId block = *id.block();
        const std::uint32_t capacity = edit::capacity(*view.block(block));
        std::vector<doc::PinSlot> slots;
        for (const doc::PinSide side : {doc::PinSide::West, doc::PinSide::East})
          for (std::uint32_t offset = 0; offset <= capacity; ++offset)
            if (std::ranges::none_of(shape.pins, [&](const shape::BlockPin& p) {
                  return p.pin->slot == doc::PinSlot{side, offset};
                }))
              slots.push_back({side, offset});
        free.emplace_back(block, std::move(slots));
        // On the grid, the first pin of every third block.
        if (sheet.from.empty() && free.size() % 3 == 1 && !shape.pins.empty()) from.push_back(shape.pins.front().id);
      }
    }
    for (const doc::PinId pin : from) {
      for (const auto& [block, slots] : free) {
        for (const doc::PinSlot slot : slots) {
          const std::string name =
              fmt::format("{}: from {} to {} {}", sheet.name, doc::debug_text(pin), doc::debug_text(block),
                          doc::debug_text(slot));
          Scene scene = start;
          std::vector<geom::Pos2> frame;
          geom::Pos2 head;
          {
            const widget::Drawing view = scene.drawing();
            head = over_free_slot(view, block, slot);
            frame = wire_tool_frame(view, pin, head);
          }
          const auto added = add_wire(scene, pin, FreeSlot{block, slot});
          ASSERT_TRUE(added && *added) << name;
          ++frames;
          const widget::Drawing view = scene.drawing();
          ASSERT_EQ(view.anchor(*(*added)->pin), head) << name << ": the head is the new pin's anchor";
          EXPECT_EQ(frame, view.presentation.route((*added)->route)->points())
              << name << ": the frame took another way than the commit";
        }
      }
    }
  }
  EXPECT_GT(frames, 20);
}

}  // namespace
}  // namespace quernel::editor::session
