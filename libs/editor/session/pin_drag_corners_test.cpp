// A pin dragged to another slot: its wires lose the corners that led to
// where it stood, in the frame and on release alike, so that a wire dragged
// away and back comes back to its first shape and many drags leave no
// pile of stale corners behind.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/pin_slot.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"
#include "editor/session/testing/pin_drag_release.h"
#include "editor/session/testing/random_picks.h"
#include "editor/session/testing/stored_corners.h"
#include "editor/widget/drawing.h"
#include "store/document_file.h"

namespace quernel::editor::session {
namespace {

// A with outputs z, w at East 0 and 1; B, 60 px to its right, with inputs
// in, in2 at West 0 and 1; r1 z to in and r2 w to in2 with the corners a
// new wire stores.
constexpr std::string_view PIN_DRAG_LOOP = R"({
  "version": 3,
  "blocks": {
    "b1": {"rect": {"top_left": {"x": 0, "y": 3}, "size": {"w": 8, "h": 10}}, "title": {"name": "A"}},
    "b2": {"rect": {"top_left": {"x": 12, "y": 0}, "size": {"w": 8, "h": 10}}, "title": {"name": "B"}}
  },
  "pins": {
    "p1": {"owner": "b1", "name": "z", "dir": "Output", "slot": {"side": "East"}},
    "p2": {"owner": "b1", "name": "w", "dir": "Output", "slot": {"side": "East", "offset": 1}},
    "p3": {"owner": "b2", "name": "in", "dir": "Input", "slot": {"side": "West"}},
    "p4": {"owner": "b2", "name": "in2", "dir": "Input", "slot": {"side": "West", "offset": 1}}
  },
  "routes": {
    "r1": {"from": "p1", "to": "p3", "waypoints": [{"pos": {"x": 10, "y": 5}}, {"pos": {"x": 10, "y": 2}}]},
    "r2": {"from": "p2", "to": "p4", "waypoints": [{"pos": {"x": 10, "y": 8}}, {"pos": {"x": 10, "y": 5}}]}
  }
})";

Scene opened(std::string_view text) {
  auto parsed = store::document_file::parse(text, "pin-drag-loop.json");
  EXPECT_TRUE(parsed.has_value());
  auto scene = lowered_scene(*parsed);
  EXPECT_TRUE(scene.has_value());
  return std::move(*scene);
}

// The wire's stored corners, then the corners it is drawn through.
std::pair<std::string, std::string> shape_of(Scene& scene, doc::RouteId id) {
  const widget::Drawing d = scene.drawing();
  const presentation::RouteGeometry* g = d.presentation.route(id);
  EXPECT_NE(g, nullptr);
  return testing::stored_and_drawn(*scene.document.route(id), g != nullptr ? *g : presentation::RouteGeometry{});
}

// Drags the pin to the slot, frame then release; how they differed, if so.
void drag(Scene& scene, doc::PinId pin, doc::PinSlot slot, const std::string& what) {
  const std::optional<std::string> differs = testing::pin_drag_differs_from_release(scene, pin, slot);
  EXPECT_FALSE(differs) << what << ": " << *differs;
}

TEST(PinDragCorners, ADraggedPinsWireRunsStraightWhereItCanAndComesBackToItsFirstShape) {
  Scene scene = opened(PIN_DRAG_LOOP);
  const doc::RouteId r2{2};
  const doc::PinId in2{4};
  const auto first = shape_of(scene, r2);
  EXPECT_EQ(first.first, "(10,8)(10,5)");

  // To West 2, level with w: the straight row between them is free.
  drag(scene, in2, doc::PinSlot{doc::PinSide::West, 2}, "to West 2");
  EXPECT_EQ(shape_of(scene, r2), (std::pair<std::string, std::string>{"", ""}));
  // r1 keeps its way.
  EXPECT_EQ(scene.document.route(doc::RouteId{1})->waypoints.size(), 2u);

  // And back: the wire takes its first shape again, stored and drawn.
  drag(scene, in2, doc::PinSlot{doc::PinSide::West, 1}, "back to West 1");
  EXPECT_EQ(shape_of(scene, r2), first);
  // Back and forth again changes nothing more.
  for (int i = 0; i < 3; ++i) {
    drag(scene, in2, doc::PinSlot{doc::PinSide::West, 2}, "to West 2 again");
    drag(scene, in2, doc::PinSlot{doc::PinSide::West, 1}, "back again");
  }
  EXPECT_EQ(shape_of(scene, r2), first);
}

// Many drags of one block's pins to random slots, about half of them held:
// each frame draws what its release commits, and no wire of the block
// piles up corners.
TEST(PinDragCorners, ManyDragsOfOneBlocksPinsLeaveNoPileOfCorners) {
  auto made = scale_scene(6);
  ASSERT_TRUE(made.has_value());
  Scene scene = std::move(*made);
  const doc::BlockId block{2 + 2 * 6 + 2};
  std::vector<doc::PinId> pins;
  for (const auto& [id, pin] : scene.document.content().pins)
    if (pin->owner == block) pins.push_back(id);
  ASSERT_FALSE(pins.empty());
  testing::RandomPicks picks(7);
  constexpr int DRAGS = 200;
  constexpr std::size_t MOST_CORNERS = 12;
  for (int i = 0; i < DRAGS; ++i) {
    const doc::PinId pin = picks.one_of(pins);
    const doc::PinSlot slot{picks.pick(2) == 0 ? doc::PinSide::West : doc::PinSide::East,
                            static_cast<std::uint32_t>(picks.pick(4))};
    drag(scene, pin, slot, fmt::format("drag {}: p{} to {} {}", i, pin.value, slot.side == doc::PinSide::West ? "West" : "East", slot.offset));
    if (HasFailure()) return;
  }
  for (const auto& [id, route] : scene.document.content().routes) {
    const doc::Pin* from = scene.document.pin(route->from);
    const doc::Pin* to = scene.document.pin(route->to);
    if ((from == nullptr || from->owner != block) && (to == nullptr || to->owner != block)) continue;
    EXPECT_LE(route->waypoints.size(), MOST_CORNERS) << "r" << id.value << " p" << route->from.value << " to p" << route->to.value << " " << shape_of(scene, id).first << " drawn " << shape_of(scene, id).second;
  }
}

}  // namespace
}  // namespace quernel::editor::session
