// Pin slots, tags and boundary ports through a drawing, each gesture sealed
// and folded by the session; slots read back afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::session {
namespace {

using doc::PinSide;
using editor::testing::committed;
using editor::testing::editing;
using widget::Drawing;
using shape::ShapeId;
using Lines = std::vector<std::string>;

constexpr doc::BlockId B1{1};
constexpr doc::PinId P3{3};
constexpr doc::PinId P4{4};
constexpr doc::PinId P5{5};

// Block b1 of the given pixel height at the root with pins p3, p4, ... at
// the given slots.
Scene block_with_pins(float height, std::vector<doc::PinSlot> slots, bool locked = false) {
  std::vector<doc::OpCodes> ops{block_in(B1, std::nullopt, {{0.0f, 0.0f}, {60.0f, height}})};
  for (std::uint32_t i = 0; i < slots.size(); ++i)
    ops.push_back(pin_at(doc::PinId{3 + i}, B1, "p", slots[i].offset, slots[i].side, {}));
  if (locked) ops.push_back(doc::op::update(B1, doc::BlockUpdate::Locked{true}));
  return *Scene::make(std::move(ops));
}

std::uint32_t offset_of(const Scene& scene, doc::PinId pin) { return scene.document.pin(pin)->slot.offset; }

TEST(DrawingPinSlots, NudgesStopAtTheBlocksEdges) {
  Scene scene = block_with_pins(150.0f, {{PinSide::East, 1}});
  const struct {
    std::int32_t delta;
    std::uint32_t slot;
    bool authored;
  } steps[] = {{1, 2, true},        {-1, 1, true},         {-1, 0, true},         {-1, 0, false},
               {2 + 5, 2, true},    {1, 2, false},         {INT32_MIN, 0, true},  {INT32_MAX, 2, true}};
  for (const auto& step : steps) {
    const std::vector<doc::PinId> group{P3};
    const Lines ops = committed(scene, [&](Drawing& d) { d.nudge_pins(group, step.delta); });
    EXPECT_EQ(!ops.empty(), step.authored) << step.delta;
    EXPECT_EQ(offset_of(scene, P3), step.slot) << step.delta;
  }

  Scene pair = block_with_pins(150.0f, {{PinSide::East, 0}, {PinSide::East, 1}});
  const std::vector<doc::PinId> both{P3, P4};
  EXPECT_EQ(committed(pair, [&](Drawing& d) { d.nudge_pins(both, -1); }), Lines{});
  EXPECT_EQ(committed(pair, [&](Drawing& d) { d.nudge_pins(both, 1); }), (Lines{"pin p3 update", "pin p4 update"}));
  EXPECT_EQ(offset_of(pair, P3), 1u);
  EXPECT_EQ(offset_of(pair, P4), 2u);
  EXPECT_EQ(committed(pair, [&](Drawing& d) { d.nudge_pins({}, 1); }), Lines{});
}

TEST(DrawingPinSlots, RelocationsFitAsAWholeOrNotAtAll) {
  Scene scene = block_with_pins(240.0f, {{PinSide::East, 0}, {PinSide::East, 1}, {PinSide::East, 4}});
  const auto relocate = [&](std::vector<edit::PinPlacement> placements) {
    std::pair<bool, bool> answers;
    committed(scene, [&](Drawing& d) {
      answers.first = d.can_relocate_pins(placements);
      answers.second = d.relocate_pins(placements);
    });
    return answers;
  };
  EXPECT_EQ(relocate({{P3, {PinSide::East, 2}}, {P4, {PinSide::East, 3}}}), std::pair(true, true));
  EXPECT_EQ(offset_of(scene, P3), 2u);
  EXPECT_EQ(offset_of(scene, P4), 3u);

  // p4 may not land on p5, which stays; p3 could have taken p4's place.
  EXPECT_EQ(relocate({{P3, {PinSide::East, 3}}, {P4, {PinSide::East, 4}}}), std::pair(false, false));
  EXPECT_EQ(offset_of(scene, P4), 3u);
  EXPECT_EQ(offset_of(scene, P5), 4u);

  const doc::DocStamp stamp = scene.document.stamp();
  EXPECT_EQ(relocate({}), std::pair(true, true));
  EXPECT_EQ(scene.document.stamp(), stamp);

  // Read-only: nothing is authored, yet the answer is whether it fits.
  scene.read_only = true;
  EXPECT_EQ(relocate({{P3, {PinSide::West, 0}}}), std::pair(true, true));
  EXPECT_EQ(scene.document.pin(P3)->slot, (doc::PinSlot{PinSide::East, 2}));
}

TEST(DrawingPinSlots, FlipsMirrorSlotsAndSides) {
  Scene scene = block_with_pins(150.0f, {{PinSide::East, 0}, {PinSide::West, 1}, {PinSide::East, 2}});
  const auto slots = [&] {
    return std::vector<doc::PinSlot>{scene.document.pin(P3)->slot, scene.document.pin(P4)->slot,
                                     scene.document.pin(P5)->slot};
  };
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.flip_block_vertical(B1); }), (Lines{"pin p3 update", "pin p5 update"}));
  EXPECT_EQ(slots(), (std::vector<doc::PinSlot>{{PinSide::East, 2}, {PinSide::West, 1}, {PinSide::East, 0}}));
  committed(scene, [](Drawing& d) { d.flip_block_vertical(B1); });
  EXPECT_EQ(slots(), (std::vector<doc::PinSlot>{{PinSide::East, 0}, {PinSide::West, 1}, {PinSide::East, 2}}));

  committed(scene, [](Drawing& d) { d.flip_shape_pins(ShapeId::rect(B1)); });
  EXPECT_EQ(slots(), (std::vector<doc::PinSlot>{{PinSide::West, 0}, {PinSide::East, 1}, {PinSide::West, 2}}));
  EXPECT_TRUE(scene.document.pin(P4)->flip_lr);

  EXPECT_EQ(committed(scene, [](Drawing& d) { d.flip_shape_pins(ShapeId::port(P4)); }), Lines{"pin p4 update"});
  EXPECT_FALSE(scene.document.pin(P4)->flip_lr);
  EXPECT_EQ(scene.document.pin(P4)->slot, (doc::PinSlot{PinSide::East, 1}));

  trace::RecordingSubscriber events;
  trace::ScopedSubscriber on(events);
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.flip_shape_pins(ShapeId::text({1})); }), Lines{});
  EXPECT_EQ(events.lines(), Lines{"event DEBUG edit declined edit=\"flip_shape_pins\""});
}

TEST(DrawingPinSlots, OnePinMovesOnALockedBlockWithinTheFileLimit) {
  Scene scene = block_with_pins(150.0f, {{PinSide::East, 0}, {PinSide::East, 2}}, true);
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.move_pin_snapped(P3, {PinSide::East, 1}); }), Lines{"pin p3 update"});
  EXPECT_EQ(offset_of(scene, P3), 1u);
  const doc::PinSlot refused[] = {{PinSide::East, 1}, {PinSide::East, 2}, {PinSide::East, 1048577}};
  for (const doc::PinSlot slot : refused)
    EXPECT_EQ(committed(scene, [&](Drawing& d) { d.move_pin_snapped(P3, slot); }), Lines{}) << slot.offset;
  // Past the capacity but within the file's limit: taken as given.
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.move_pin_snapped(P3, {PinSide::West, 1048576}); }),
            Lines{"pin p3 update"});
}

TEST(DrawingPinTags, TagsAreWrittenVerbatimUnlessTheBlockIsLocked) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  const auto tag = [&](doc::PinId pin, std::string text) {
    return committed(scene, [&](Drawing& d) { d.set_pin_tag(pin, text); });
  };
  EXPECT_EQ(tag(P3, "A1"), Lines{"pin p3 update"});
  EXPECT_EQ(scene.document.pin(P3)->tag, "A1");
  EXPECT_EQ(scene.document.route(doc::RouteId{5})->from, P3);
  EXPECT_EQ(scene.document.route(doc::RouteId{5})->to, P4);
  EXPECT_EQ(tag(P3, "A1"), Lines{});
  EXPECT_EQ(tag(P3, ""), Lines{"pin p3 update"});
  EXPECT_EQ(scene.document.pin(P3)->tag, "");

  ASSERT_TRUE(scene.apply({doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Locked{true}),
                           pin_at(doc::PinId{6}, std::nullopt, "root", 0, PinSide::West, {})}));
  EXPECT_EQ(tag(P3, " B2 "), Lines{});
  EXPECT_EQ(tag(doc::PinId{6}, " B2 "), Lines{"pin p6 update"});
  EXPECT_EQ(scene.document.pin(doc::PinId{6})->tag, " B2 ");
  EXPECT_EQ(tag(doc::PinId{9}, "x"), Lines{});
}

TEST(DrawingPorts, StampedPortsAreNamedAndMinted) {
  Scene scene = *Scene::make({});
  std::optional<doc::PinId> port;
  EXPECT_EQ(committed(scene, [&](Drawing& d) { port = d.add_port_auto_named({10.0f, 10.0f}, {70.0f, 25.0f}); }),
            Lines{"pin p1 create"});
  ASSERT_EQ(port, doc::PinId{1});
  EXPECT_EQ(scene.document.content().pins.size(), 1u);
  EXPECT_EQ(scene.document.pin(*port)->name, "Port 1");
  EXPECT_EQ(scene.document.pin(*port)->owner, doc::ROOT);

  // Inside a locked block nothing is stamped, but the id is spent.
  Scene locked = block_with_pins(150.0f, {{PinSide::East, 0}}, true);
  locked.scopes = BlockPath({B1});
  std::vector<std::optional<doc::PinId>> minted;
  trace::RecordingSubscriber events;
  trace::ScopedSubscriber on(events);
  editing(locked, [&](Drawing& d) {
    minted.push_back(d.add_port_auto_named({10.0f, 10.0f}, {70.0f, 25.0f}));
    minted.push_back(d.add_port_auto_named({10.0f, 40.0f}, {70.0f, 55.0f}));
  });
  EXPECT_EQ(minted, (std::vector<std::optional<doc::PinId>>{doc::PinId{4}, doc::PinId{5}}));
  EXPECT_EQ(events.lines(), (Lines{"event DEBUG edit declined edit=\"add_port_auto_named\"",
                                   "event DEBUG edit declined edit=\"add_port_auto_named\""}));
}

}  // namespace
}  // namespace quernel::editor::session
