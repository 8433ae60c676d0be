// Pin slots, tags and boundary ports through a drawing, each gesture sealed
// and folded by the session; slots read back afterwards.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "editor/gesture/edit_names.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/session/testing/random_picks.h"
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
  // The block is 60 wide, and pins get ids 3, 4, 5 and so on in the order of slots, all named "p".
  std::vector<doc::OpCodes> ops{block_in(B1, std::nullopt, {{0.0f, 0.0f}, {60.0f, height}})};
  for (std::uint32_t i = 0; i < slots.size(); ++i)
    ops.push_back(pin_at(doc::PinId{3 + i}, B1, "p", slots[i].offset, slots[i].side, {}));
  // The lock is applied after the pins have been created, so the pins are added while the block is
  // still unlocked.
  if (locked) ops.push_back(doc::op::update(B1, doc::BlockUpdate::Locked{true}));
  return *Scene::make(std::move(ops));
}

// offset_of dereferences the pin lookup, so the pin must exist.
std::uint32_t offset_of(const Scene& scene, doc::PinId pin) { return scene.document.pin(pin)->slot.offset; }

TEST(DrawingPinSlots, NudgesStopAtTheBlocksEdges) {
  // A 150-pixel block admits east slots 0..2 here. From slot 1 the steps go to 2, 1 and 0; then -1
  // at 0 authors nothing, +7 clamps to 2, +1 at 2 authors nothing, and INT32_MIN and INT32_MAX
  // clamp to 0 and 2 without wrapping.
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

  // p3 at 0 cannot go lower, so nudging the pair down is refused as a whole and p4 stays too;
  // nudging up moves both pins, one update each.
  Scene pair = block_with_pins(150.0f, {{PinSide::East, 0}, {PinSide::East, 1}});
  const std::vector<doc::PinId> both{P3, P4};
  EXPECT_EQ(committed(pair, [&](Drawing& d) { d.nudge_pins(both, -1); }), Lines{});
  EXPECT_EQ(committed(pair, [&](Drawing& d) { d.nudge_pins(both, 1); }), (Lines{"pin p3 update", "pin p4 update"}));
  EXPECT_EQ(offset_of(pair, P3), 1u);
  EXPECT_EQ(offset_of(pair, P4), 2u);
  // An empty group authors nothing.
  EXPECT_EQ(committed(pair, [&](Drawing& d) { d.nudge_pins({}, 1); }), Lines{});
}

TEST(DrawingPinSlots, RelocationsFitAsAWholeOrNotAtAll) {
  Scene scene = block_with_pins(240.0f, {{PinSide::East, 0}, {PinSide::East, 1}, {PinSide::East, 4}});
  // Both answers are taken inside one committed gesture: can_relocate_pins first, then
  // relocate_pins with the same placements.
  const auto relocate = [&](std::vector<edit::PinPlacement> placements) {
    std::pair<bool, bool> answers;
    committed(scene, [&](Drawing& d) {
      answers.first = d.can_relocate_pins(placements);
      answers.second = d.relocate_pins(placements);
    });
    return answers;
  };
  // Slots 2 and 3 are free on the 240-pixel block, so both pins move.
  EXPECT_EQ(relocate({{P3, {PinSide::East, 2}}, {P4, {PinSide::East, 3}}}), std::pair(true, true));
  EXPECT_EQ(offset_of(scene, P3), 2u);
  EXPECT_EQ(offset_of(scene, P4), 3u);

  // p4 may not land on p5, which stays; p3 could have taken p4's place.
  EXPECT_EQ(relocate({{P3, {PinSide::East, 3}}, {P4, {PinSide::East, 4}}}), std::pair(false, false));
  // The refusal is whole, so p4 keeps slot 3 and p3 keeps slot 2.
  EXPECT_EQ(offset_of(scene, P4), 3u);
  EXPECT_EQ(offset_of(scene, P5), 4u);

  const doc::DocStamp stamp = scene.document.stamp();
  // An empty list fits and succeeds, and the stamp shows that nothing was written.
  EXPECT_EQ(relocate({}), std::pair(true, true));
  EXPECT_EQ(scene.document.stamp(), stamp);

  // Read-only: nothing is authored, yet the answer is whether it fits.
  scene.read_only = true;
  // West 0 is free, so both answers are true, but the slot read back shows nothing was authored.
  EXPECT_EQ(relocate({{P3, {PinSide::West, 0}}}), std::pair(true, true));
  EXPECT_EQ(scene.document.pin(P3)->slot, (doc::PinSlot{PinSide::East, 2}));
}

TEST(DrawingPinSlots, FlipsMirrorSlotsAndSides) {
  Scene scene = block_with_pins(150.0f, {{PinSide::East, 0}, {PinSide::West, 1}, {PinSide::East, 2}});
  const auto slots = [&] {
    return std::vector<doc::PinSlot>{scene.document.pin(P3)->slot, scene.document.pin(P4)->slot,
                                     scene.document.pin(P5)->slot};
  };
  // On three slots a vertical flip maps offset o to 2 - o, so p4 at 1 stays put and only p3 and p5
  // are updated; flipping twice restores the start.
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.flip_block_vertical(B1); }), (Lines{"pin p3 update", "pin p5 update"}));
  EXPECT_EQ(slots(), (std::vector<doc::PinSlot>{{PinSide::East, 2}, {PinSide::West, 1}, {PinSide::East, 0}}));
  committed(scene, [](Drawing& d) { d.flip_block_vertical(B1); });
  EXPECT_EQ(slots(), (std::vector<doc::PinSlot>{{PinSide::East, 0}, {PinSide::West, 1}, {PinSide::East, 2}}));

  // Flipping a block's pins swaps East and West for each pin while keeping offsets, and sets p4's
  // flip_lr.
  committed(scene, [](Drawing& d) { d.flip_shape_pins(ShapeId::rect(B1)); });
  EXPECT_EQ(slots(), (std::vector<doc::PinSlot>{{PinSide::West, 0}, {PinSide::East, 1}, {PinSide::West, 2}}));
  EXPECT_TRUE(scene.document.pin(P4)->flip_lr);

  // Flipping the port p4 alone undoes both its side and its flip_lr with a single update.
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.flip_shape_pins(ShapeId::port(P4)); }), Lines{"pin p4 update"});
  EXPECT_FALSE(scene.document.pin(P4)->flip_lr);
  EXPECT_EQ(scene.document.pin(P4)->slot, (doc::PinSlot{PinSide::East, 1}));

  trace::RecordingSubscriber events;
  trace::ScopedSubscriber on(events);
  // A text box has no pins, so nothing is authored and one declined event names the edit.
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.flip_shape_pins(ShapeId::text({1})); }), Lines{});
  EXPECT_EQ(events.lines(), Lines{"event DEBUG edit declined edit=\"flip_shape_pins\""});
}

TEST(DrawingPinSlots, OnePinMovesOnALockedBlockWithinTheFileLimit) {
  // The locked block still lets p3 move from 0 to the free slot 1.
  Scene scene = block_with_pins(150.0f, {{PinSide::East, 0}, {PinSide::East, 2}}, true);
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.move_pin_snapped(P3, {PinSide::East, 1}); }), Lines{"pin p3 update"});
  EXPECT_EQ(offset_of(scene, P3), 1u);
  // These are refused: slot 1 is now p3's own slot, slot 2 holds p4, and 1048577 lies past the
  // file's limit.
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
  // Tags are stored verbatim, and tagging a pin leaves the ends of the route that uses it
  // unchanged; the same tag again authors nothing, and an empty tag is written.
  EXPECT_EQ(tag(P3, "A1"), Lines{"pin p3 update"});
  EXPECT_EQ(scene.document.pin(P3)->tag, "A1");
  EXPECT_EQ(scene.document.route(doc::RouteId{5})->from, P3);
  EXPECT_EQ(scene.document.route(doc::RouteId{5})->to, P4);
  EXPECT_EQ(tag(P3, "A1"), Lines{});
  EXPECT_EQ(tag(P3, ""), Lines{"pin p3 update"});
  EXPECT_EQ(scene.document.pin(P3)->tag, "");

  ASSERT_TRUE(scene.apply({doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Locked{true}),
                           pin_at(doc::PinId{6}, std::nullopt, "root", 0, PinSide::West, {})}));
  // Once b1 is locked its pin p3 refuses a tag, while the root port p6 takes " B2 " with its
  // spaces kept; the unknown pin p9 authors nothing.
  EXPECT_EQ(tag(P3, " B2 "), Lines{});
  EXPECT_EQ(tag(doc::PinId{6}, " B2 "), Lines{"pin p6 update"});
  EXPECT_EQ(scene.document.pin(doc::PinId{6})->tag, " B2 ");
  EXPECT_EQ(tag(doc::PinId{9}, "x"), Lines{});
}

TEST(DrawingPinBatches, OneCallForManyDoesWhatACallForEachDoes) {
  // Inside b1: its own ports, child blocks b2 (locked) and b3 with pins,
  // and a text box; the root holds ports too. Random selections, listed with
  // repeats and with things that do not flip or name no pin: the batch form
  // commits the op-codes and the document that one call per distinct item
  // commits, and is told of once.
  editor::testing::RandomPicks picks(4911);
  for (int trial = 0; trial < 30; ++trial) {
    // b1 is 600 by 1500, its children b2 (locked) and b3 lie side by side, and the text box t1 is
    // owned by b1.
    std::vector<doc::OpCodes> ops{block_in(B1, std::nullopt, {{0.0f, 0.0f}, {600.0f, 1500.0f}}),
                                  block_in(doc::BlockId{2}, B1, {{30.0f, 30.0f}, {120.0f, 600.0f}}),
                                  block_in(doc::BlockId{3}, B1, {{300.0f, 30.0f}, {390.0f, 600.0f}}),
                                  doc::op::update(doc::BlockId{2}, doc::BlockUpdate::Locked{true}),
                                  doc::op::create(doc::TextId{1}, doc::Text{.owner = B1})};
    std::vector<doc::PinId> pins;
    // The leading 0 pads owners so that owners[id] is the owner of pin id.
    std::vector<int> owners{0};
    for (std::uint32_t id = 1; id <= 24; ++id) {
      const int owner = picks.pick(4);  // the root, b1, b2, b3
      owners.push_back(owner);
      const float y = 45.0f * static_cast<float>(id);
      ops.push_back(pin_at(doc::PinId{id}, owner == 0 ? std::nullopt : std::optional(doc::BlockId{std::uint32_t(owner)}),
                           "p", static_cast<std::uint32_t>(picks.pick(8)), picks.pick(2) == 0 ? PinSide::West : PinSide::East,
                           {{450.0f, y}, {495.0f, y + 30.0f}}));
      // About half the pins start with flip_lr set, so flips both set and clear it.
      if (picks.pick(2) == 0) ops.push_back(doc::op::update(doc::PinId{id}, doc::PinUpdate::FlipLR{true}));
      pins.push_back(doc::PinId{id});
    }
    const Scene start = *Scene::make(std::move(ops));
    std::vector<doc::PinId> chosen;
    std::vector<ShapeId> shapes;
    // Up to 11 items are drawn; each takes a pin id in 1..26, where 25 and 26 name no pin.
    for (int n = picks.pick(12); n > 0; --n) {
      // Pins past the last name none.
      const doc::PinId pin{static_cast<std::uint32_t>(1 + picks.pick(26))};
      chosen.push_back(pin);
      switch (picks.pick(4)) {
        case 0: shapes.push_back(ShapeId::rect(doc::BlockId{static_cast<std::uint32_t>(2 + picks.pick(2))})); break;
        case 1: shapes.push_back(ShapeId::text(doc::TextId{1})); break;
        default:
          // A selection's ports are not pins of its blocks (both listed,
          // such a pin would flip once).
          if (pin.value > 24 || owners[pin.value] < 2) shapes.push_back(ShapeId::port(pin));
          break;
      }
    }
    // each removes repeats and keeps first-seen order, so the single form runs once per distinct
    // item in that order.
    const auto each = [](const auto& items) {
      std::remove_cvref_t<decltype(items)> out;
      for (const auto& item : items)
        if (std::ranges::find(out, item) == out.end()) out.push_back(item);
      return out;
    };
    // The tag is either "T" or empty, so clearing is covered as well as setting.
    const std::string tag = picks.pick(2) == 0 ? "T" : "";
    // The batch's edit, told of once.
    const auto compare = [&](std::string_view edit, const auto& batch, const auto& one) {
      // Both scenes start from the same document scoped to b1; the batch must report its edit name
      // once, and its op-codes and resulting document must equal those of the per-item calls.
      Scene batched = start;
      batched.scopes = BlockPath({B1});
      editor::testing::EditEvents events;
      ASSERT_TRUE(batched.commit(batch));
      const Lines seen = events.take();
      EXPECT_EQ(std::ranges::count_if(seen, [&](const std::string& l) { return l.ends_with(edit); }), 1) << edit;
      Scene singly = start;
      singly.scopes = BlockPath({B1});
      ASSERT_TRUE(singly.commit(one));
      EXPECT_EQ(batched.last_ops, singly.last_ops) << edit << ", trial " << trial;
      EXPECT_EQ(batched.document, singly.document) << edit << ", trial " << trial;
    };
    compare(gesture::edit_name::FLIP_SHAPE_PINS, [&](Drawing& d) { d.flip_shape_pins(shapes); },
            [&](Drawing& d) {
              for (const ShapeId id : each(shapes)) d.flip_shape_pins(id);
            });
    compare(gesture::edit_name::CYCLE_PIN_KIND, [&](Drawing& d) { d.cycle_pin_kind(chosen); },
            [&](Drawing& d) {
              for (const doc::PinId id : each(chosen)) d.cycle_pin_kind(id);
            });
    compare(gesture::edit_name::SET_PIN_TAG, [&](Drawing& d) { d.set_pin_tag(chosen, tag); },
            [&](Drawing& d) {
              for (const doc::PinId id : each(chosen)) d.set_pin_tag(id, tag);
            });
  }
}

TEST(DrawingPorts, StampedPortsAreNamedAndMinted) {
  Scene scene = *Scene::make({});
  std::optional<doc::PinId> port;
  // At the root with an empty document, the first port gets id p1, the name "Port 1" and the root
  // as owner.
  EXPECT_EQ(committed(scene, [&](Drawing& d) { port = d.add_port_auto_named({10.0f, 10.0f}, {70.0f, 25.0f}); }),
            Lines{"pin p1 create"});
  ASSERT_EQ(port, doc::PinId{1});
  EXPECT_EQ(scene.document.content().pins.size(), 1u);
  EXPECT_EQ(scene.document.pin(*port)->name, "Port 1");
  EXPECT_EQ(scene.document.pin(*port)->owner, doc::ROOT);

  // Inside a locked block nothing is stamped, but the id is spent.
  Scene locked = block_with_pins(150.0f, {{PinSide::East, 0}}, true);
  // Editing inside the locked b1, each call is declined and logs an event, yet each returns a
  // fresh id, 4 and then 5, following the existing ids 1 and 3.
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
