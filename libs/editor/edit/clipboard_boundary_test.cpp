/*
 * Tests Boundary and paste_pins on documents built with DocBuilder and applied through Session.
 * They cover the order of slot hand-out against first_free_slot, and what Boundary::of gathers for
 * unlocked, locked, root and absent scopes. They also cover landing pins with fresh ids and at
 * most one growth, refusals that push and mint nothing, and a growth that would leave the extent.
 */
#include "editor/edit/clipboard_boundary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;

constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;
constexpr doc::BlockId B1{1};

using PinList = std::vector<std::pair<doc::PinId, doc::Pin>>;

// Pins as a payload carries them: source ids, slots and bodies of their own.
PinList carried(std::size_t n) {
  // Every carried pin has owner 77 and slot (East, 9), so the tests can tell that paste_pins
  // replaces both.
  PinList pins;
  for (std::size_t i = 0; i < n; ++i) {
    doc::Pin pin;
    pin.owner = doc::BlockId{77};
    pin.name = "in" + std::to_string(i);
    pin.tag = "t";
    pin.dir = doc::PinDir::Output;
    pin.slot = {E, 9};
    // The i-th body starts at row 2·i, so each pin has its own rect; x -3 lies inside the extent.
    pin.rect = cells(-3, static_cast<std::int32_t>(2 * i), 5, 2);
    pins.emplace_back(doc::PinId{500 + static_cast<std::uint32_t>(i)}, pin);
  }
  return pins;
}

TEST(BoundaryHandOut, ResumesWhereItStoppedAndFillsHolesFirst) {
  // Holes at (0, East), (1, East) and offset 2; offset 3 full.
  const SlotSet taken{{W, 0}, {W, 1}, {W, 3}, {E, 3}};
  // next_slot does not read the block record, so an empty doc::Block{} is enough here.
  Boundary boundary(Scope::of_block(B1), doc::Block{}, taken);
  SlotSet reference = taken;
  // Trace: (West, 0) is taken, so (East, 0) comes first, then (East, 1). Offset 2 is free on both
  // sides, West before East. Offset 3 is full, so (West, 4) comes last.
  for (const doc::PinSlot expected :
       {doc::PinSlot{E, 0}, doc::PinSlot{E, 1}, doc::PinSlot{W, 2}, doc::PinSlot{E, 2}, doc::PinSlot{W, 4}}) {
    // The same answer as a scan from offset 0 over what is taken by now.
    EXPECT_EQ(first_free_slot(reference), expected);
    reference.insert(expected);
    EXPECT_EQ(boundary.next_slot(), expected);
    EXPECT_EQ(boundary.last(), expected);
  }
  EXPECT_EQ(boundary.taken(), reference);
  // A scan may start past places known to be taken, East included.
  EXPECT_EQ(first_free_slot(taken, {E, 0}), (doc::PinSlot{E, 0}));
  EXPECT_EQ(first_free_slot(taken, {W, 3}), (doc::PinSlot{W, 4}));
}

TEST(BoundaryOf, TakesTheUnlockedBlockAndThePlacesOfItsPins) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 7))
                      .locked_block(2, 0, cells(20, 0, 8, 7))
                      .pin(3, 1, {W, 0})
                      .pin(4, 2, {E, 1})
                      .pin(5, 0, {W, 2})
                      .build());
  // Pin 3 is block 1's only pin, so taken holds just (West, 0); pin 4 belongs to block 2 and pin 5
  // to the root.
  const Boundary block = Boundary::of(session.view(), Scope::of_block(B1));
  ASSERT_TRUE(block.block());
  EXPECT_EQ(*block.block(), *session.document().block(B1));
  EXPECT_EQ(block.taken(), (SlotSet{{W, 0}}));
  EXPECT_FALSE(block.last());
  // Places are gathered even where no block takes pins.
  const Boundary locked = Boundary::of(session.view(), Scope::of_block(doc::BlockId{2}));
  EXPECT_FALSE(locked.block());
  EXPECT_EQ(locked.taken(), (SlotSet{{E, 1}}));
  const Boundary root = Boundary::of(session.view(), Scope::root());
  EXPECT_FALSE(root.block());
  EXPECT_EQ(root.taken(), (SlotSet{{W, 2}}));
  // Block 9 is absent, so no block is taken.
  EXPECT_FALSE(Boundary::of(session.view(), Scope::of_block(doc::BlockId{9})).block());
}

TEST(PastePins, TakeTheFreePlacesAndGrowTheBlockOnce) {
  struct Case {
    std::string name;
    std::uint32_t height;
    std::vector<doc::PinSlot> held;
    std::size_t pins;
    std::vector<doc::PinSlot> expected;
    std::uint32_t grown;  // the height afterwards
  };
  // First case: offset 0 is full, so both pins take offset 1, which a 4-cell block does not offer,
  // and it grows to 8. Fourth case: three pins reach (West, 3), growing a 7-cell block to 13.
  const std::vector<Case> cases = {
      {"offset 0 full on a 4-cell block", 4, {{W, 0}, {E, 0}}, 2, {{W, 1}, {E, 1}}, 8},
      {"a hole on East first", 7, {{W, 0}, {W, 1}}, 1, {{E, 0}}, 7},
      {"room for both", 7, {{W, 0}}, 2, {{E, 0}, {W, 1}}, 7},
      {"three past a full 7-cell block", 7, {{W, 0}, {E, 0}, {W, 1}, {E, 1}}, 3, {{W, 2}, {E, 2}, {W, 3}}, 13},
      {"pins past the capacity already do not count", 4, {{W, 5}}, 1, {{W, 0}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocBuilder builder;
    builder.block(1, 0, cells(3, 4, 8, c.height));
    std::uint32_t id = 10;
    for (const doc::PinSlot slot : c.held) builder.pin(id++, 1, slot);
    Session session(builder.build());
    // The allocator is a copy of the document's ids, passed by reference so the test can read the
    // counter afterwards.
    doc::Allocator ids = session.document().ids();
    // Starting the counter at 40 makes the landed ids 41, 42, ... in list order.
    ids.pins = 40;
    const PinList pins = carried(c.pins);
    std::vector<doc::PinId> landed;
    const auto ops = session.apply([&](doc::DocView view, doc::CommitBuilder& b) {
      landed = paste_pins(view, Scope::of_block(B1), pins, ids, b);
    });
    ASSERT_TRUE(folded(ops));
    ASSERT_EQ(landed.size(), c.pins);
    for (std::size_t i = 0; i < c.pins; ++i) {
      EXPECT_EQ(landed[i], doc::PinId{41 + static_cast<std::uint32_t>(i)});
      doc::Pin expected = pins[i].second;
      expected.owner = B1;
      expected.slot = c.expected[i];
      // The landed record equals the carried one except for owner B1 and the expected slot.
      EXPECT_EQ(*session.document().pin(landed[i]), expected);
    }
    EXPECT_EQ(ids.pins, 40 + c.pins);
    EXPECT_EQ(session.document().block(B1)->rect, cells(3, 4, 8, c.grown));
    // At most one growth, after the pins.
    EXPECT_EQ(ops->size(), c.pins + (c.grown != c.height ? 1 : 0));
    if (c.grown != c.height) {
      EXPECT_EQ(narrate(*ops).back(), "block b1 update");
    }
  }
}

TEST(PastePins, PushNothingAndMintNothingWhenTheyCannotLand) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 7))
                      .locked_block(2, 0, cells(20, 0, 8, 7))
                      .build());
  PinList outside = carried(1);
  outside[0].second.rect.top_left.x = 1048577;  // a body past the extent
  struct Case {
    std::string name;
    Scope scope;
    PinList pins;
    std::uint32_t counter;
  };
  const std::vector<Case> cases = {
      {"locked block", Scope::of_block(doc::BlockId{2}), carried(2), 0},
      {"absent block", Scope::of_block(doc::BlockId{9}), carried(2), 0},
      {"root", Scope::root(), carried(2), 0},
      {"empty list", Scope::of_block(B1), {}, 0},
      {"no room for two more pin ids", Scope::of_block(B1), carried(2), UINT32_MAX - 1},
      {"a body out of the extent", Scope::of_block(B1), outside, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc::Allocator ids;
    ids.pins = c.counter;
    // The whole allocator is compared afterwards, so a refusal must leave every counter as it was.
    const doc::Allocator before = ids;
    std::vector<doc::PinId> landed;
    const auto ops = session.push([&](doc::DocView view, doc::CommitBuilder& b) {
      landed = paste_pins(view, c.scope, c.pins, ids, b);
    });
    // push with an empty result shows that nothing reached the builder.
    EXPECT_TRUE(ops.empty());
    EXPECT_TRUE(landed.empty());
    EXPECT_EQ(ids, before);
  }
  // The last id below the top is still handed out.
  doc::Allocator ids;
  ids.pins = UINT32_MAX - 1;
  const PinList one = carried(1);
  const auto ops = session.apply([&](doc::DocView view, doc::CommitBuilder& b) {
    // One id at the top of the range: has_room accepts a single pin where it refused two.
    EXPECT_EQ(paste_pins(view, Scope::of_block(B1), one, ids, b), (std::vector<doc::PinId>{doc::PinId{UINT32_MAX}}));
  });
  EXPECT_TRUE(folded(ops));
}

TEST(BoundaryGrowth, StaysInsideTheExtent) {
  // Offsets 0 to 349524 full on both sides: the next place, offset 349525,
  // needs 3 · 349525 + 4 = 1048579 cells, past the extent.
  SlotSet taken;
  // 349525 full offsets make 699050 taken places before the first hand-out.
  constexpr std::uint32_t kFull = 349525;
  taken.reserve(2 * kFull);
  for (std::uint32_t offset = 0; offset < kFull; ++offset) taken.insert({W, offset}), taken.insert({E, offset});
  doc::Block block;
  block.rect = cells(0, 0, 8, 1048572);
  Boundary boundary(Scope::of_block(B1), block, std::move(taken));
  // Before any hand-out there is no grown height, so the 1048572-cell block is in the extent.
  EXPECT_TRUE(boundary.in_extent());
  EXPECT_EQ(boundary.next_slot(), (doc::PinSlot{W, kFull}));
  // Growth goes in steps of two from 1048572, so the 1048579 cells needed round up to 1048580.
  EXPECT_EQ(boundary.grown_height(), 1048580u);
  EXPECT_FALSE(boundary.in_extent());
  doc::CommitBuilder builder;
  boundary.push_growth(builder);
  // The grown rect would leave the extent, so push_growth pushes nothing.
  EXPECT_TRUE(builder.ops.empty());
}

}  // namespace
}  // namespace quernel::editor::edit
