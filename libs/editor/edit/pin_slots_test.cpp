/*
 * Checks the pin-slot edits on small documents held in a Session. Each test either pushes an edit,
 * which collects the operations it would write without folding them (empty when it declines), or
 * applies and folds it and then reads back the stored slots. Most cases start from two_pins and
 * add strays past the capacity, root ports (owner 0) or absent ids. relocation_fits is also
 * compared, over random groups, with a plain walk over each member's block kept in this file.
 */
#include "editor/edit/pin_slots.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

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
constexpr doc::PinId A{1};
constexpr doc::PinId B{2};
constexpr doc::BlockId block_1{1};

// Block 1 is 16 cells high (capacity 4) and owns A at 0 West and B at 1 East.
DocBuilder two_pins(bool locked = false) {
  DocBuilder builder;
  if (locked) builder.locked_block(1, 0, cells(0, 0, 8, 16));
  else builder.block(1, 0, cells(0, 0, 8, 16));
  builder.pin(1, 1, {W, 0}).pin(2, 1, {E, 1});
  return builder;
}

// Reads the stored slot, usually after a fold; the pin must exist, since the record is
// dereferenced without a check.
doc::PinSlot slot_of(const Session& session, doc::PinId pin) { return session.document().pin(pin)->slot; }

TEST(OwnedPinsOrdered, ListsHeldPinsByAscendingId) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 16))
                      .pin(9, 1, {W, 2})
                      .pin(3, 1, {W, 0})
                      .pin(5, 1, {E, 0})
                      .pin(7, 0, {W, 0})
                      .build());
  // Keeps only the ids, so the comparisons check order and membership and not the records.
  const auto ids = [](const auto& pins) {
    std::vector<std::uint32_t> out;
    for (const auto& [id, record] : pins) out.push_back(id.value);
    return out;
  };
  const doc::DocView view = session.view();
  // Pins 9, 3 and 5 were added out of order and come back ascending; pin 7, owned by 0, is left
  // out.
  EXPECT_EQ(ids(owned_pins_ordered(view.doc, view.index, block_1)), (std::vector<std::uint32_t>{3, 5, 9}));
  // Owner 0 files the root's ports, so ROOT yields pin 7 alone.
  EXPECT_EQ(ids(owned_pins_ordered(view.doc, view.index, doc::ROOT)), (std::vector<std::uint32_t>{7}));
  // A block id the document does not hold gives an empty list rather than failing.
  EXPECT_TRUE(owned_pins_ordered(view.doc, view.index, doc::BlockId{42}).empty());
}

TEST(RelocationFits, AllowsSwapsButNeverAStandingSiblingsPlace) {
  // Pin 3 is a root port at West 0, the same side and offset as A but on no block.
  Session session(two_pins().pin(3, 0, {W, 0}).build());
  struct Case {
    const char* what;
    std::vector<PinPlacement> placements;
    bool fits;
  };
  // With capacity 4, East 5 is past the block; pin 99 is absent; the swap passes because B leaves
  // East 1 as A takes it; an empty group fits.
  const std::vector<Case> cases = {
      {"onto a sibling that stays", {{A, {E, 1}}}, false},
      {"one member past the capacity refuses the group", {{A, {W, 1}}, {B, {E, 5}}}, false},
      {"two members onto one place", {{A, {W, 2}}, {B, {W, 2}}}, false},
      {"an absent pin", {{doc::PinId{99}, {W, 3}}}, false},
      {"a port of the root", {{doc::PinId{3}, {W, 1}}}, false},
      {"a swap", {{A, {E, 1}}, {B, {W, 0}}}, true},
      {"to the last slot", {{A, {W, 4}}}, true},
      {"nothing", {}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(relocation_fits(session.view(), c.placements), c.fits) << c.what;
}

// The plain rule, each member's place checked against a walk over all the
// pins of its block.
bool fits_walking_each_member(const doc::DocView& view, std::span<const PinPlacement> placements) {
  // Keyed by owner, offset and side, so two members claiming one place on the same block are
  // caught, while equal places on different blocks are not.
  std::set<std::tuple<doc::BlockId, std::uint32_t, doc::PinSide>> claimed;
  for (const PinPlacement& placement : placements) {
    const doc::Pin* pin = view.doc.pin(placement.pin);
    // An absent pin, a root port (owner zero) or a pin whose owning block is gone refuses the
    // whole group.
    if (pin == nullptr || pin->owner.is_zero() || view.doc.block(pin->owner) == nullptr) return false;
    if (!claimed.emplace(pin->owner, placement.slot.offset, placement.slot.side).second) return false;
    // Offsets up to and including the capacity are allowed; only one beyond it refuses.
    if (placement.slot.offset > capacity(*view.doc.block(pin->owner))) return false;
    // Walks every pin of the block for every member; a sibling that is itself a member may be
    // overtaken, which is what lets swaps and rotations pass.
    for (const auto& [id, sibling] : owned_pins_ordered(view.doc, view.index, pin->owner)) {
      const bool member = std::ranges::any_of(placements, [&](const PinPlacement& p) { return p.pin == id; });
      if (!member && sibling->slot == placement.slot) return false;
    }
  }
  return true;
}

// Random groups on random blocks (crowded places, members past the
// capacity, twice in a group, absent or root ports, swaps and rotations
// among a block's pins) fit exactly when the plain walk says so.
TEST(RelocationFits, AgreesWithWalkingTheBlockForEachMember) {
  // A fixed seed makes the 400 rounds the same on each run, so a failing round number can be
  // replayed.
  std::mt19937 rng(7);
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  int fits = 0;
  int refused = 0;
  for (int round = 0; round < 400; ++round) {
    DocBuilder builder;
    std::vector<doc::PinId> pins;
    std::uint32_t next = 1;
    for (std::uint32_t block = 1; block <= 3; ++block) {
      // Heights of 4, 7, 10, 13 or 16 cells; offsets up to h/3 can exceed a block's capacity, as
      // offset 5 does on a 16-cell block of capacity 4, giving strays.
      const std::uint32_t h = 4 + 3 * pick(5);
      builder.block(block, 0, cells(static_cast<std::int32_t>(20 * block), 0, 8, h));
      for (std::uint32_t n = pick(12); n > 0; --n) {
        builder.pin(next, block, {pick(2) == 0 ? W : E, pick(h / 3 + 1)});
        pins.push_back(doc::PinId{next++});
      }
    }
    // The root port keeps pins from ever being empty, so pick never takes a remainder by zero.
    builder.pin(next, 0, {W, 0});
    pins.push_back(doc::PinId{next++});
    Session session(builder.build());
    const doc::DocView view = session.view();
    std::vector<PinPlacement> placements;
    if (pick(2) == 0) {
      // A rotation of places among some pins of one block.
      const doc::BlockId block{1 + pick(3)};
      std::vector<PinPlacement> members;
      // About two thirds of the block's pins join the rotation.
      for (const auto& [id, pin] : owned_pins_ordered(view.doc, view.index, block))
        if (pick(3) > 0) members.push_back({id, pin->slot});
      // Each kept member takes the next one's slot and the last takes the first's, so the places
      // form a cycle that fits only when nothing else gets in the way.
      for (std::size_t i = 0; i < members.size(); ++i)
        placements.push_back({members[i].pin, members[(i + 1) % members.size()].slot});
    }
    for (std::uint32_t n = pick(6); n > 0; --n) {
      // One pick in ten names pin 900, which no round creates; offsets up to 7 reach past every
      // capacity used here.
      const doc::PinId pin = pick(10) == 0 ? doc::PinId{900} : pins[pick(static_cast<std::uint32_t>(pins.size()))];
      placements.push_back({pin, {pick(2) == 0 ? W : E, pick(8)}});
    }
    // Shuffling mixes rotation and random members, so the answer must not depend on the order of
    // the group.
    std::shuffle(placements.begin(), placements.end(), rng);
    const bool plain = fits_walking_each_member(view, placements);
    EXPECT_EQ(relocation_fits(view, placements), plain) << "round " << round;
    (plain ? fits : refused) += 1;
  }
  // Both outcomes must occur often, so the agreement cannot be won by always answering one way.
  EXPECT_GT(fits, 40);
  EXPECT_GT(refused, 40);
}

TEST(RelocationFits, ASwapLandsThroughTheFold) {
  Session session(two_pins().build());
  const std::vector<PinPlacement> swap = {{A, {E, 1}}, {B, {W, 0}}};
  ASSERT_TRUE(relocation_fits(session.view(), swap));
  // The first update alone puts A on B's place; the fold still accepts the pair, so a swap can be
  // written as two plain updates.
  ASSERT_TRUE(folded(session.fold({doc::op::update(A, doc::PinUpdate::Slot{{E, 1}}),
                                   doc::op::update(B, doc::PinUpdate::Slot{{W, 0}})})));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{E, 1}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{W, 0}));
}

TEST(MovePin, DeclinesTakenPlacesAndNoMoves) {
  Session session(two_pins().pin(3, 0, {W, 0}).pin(4, 0, {W, 1}).build());
  // Builds an edit closure, so each case can be pushed without changing the session.
  const auto move = [](doc::PinId pin, std::uint32_t offset, doc::PinSide side) {
    return [=](doc::DocView view, doc::CommitBuilder& b) { move_pin(view, pin, offset, side, b); };
  };
  // Each refused, and pin_moves_to, which a pin-drag frame asks, says so.
  const struct {
    doc::PinId pin;
    std::uint32_t offset;
    doc::PinSide side;
  } refused[] = {
      {A, 1, E},                // B's place
      {A, 0, W},                // where it sits
      {doc::PinId{99}, 2, W},   // no such pin
      {A, 1048577, W},          // past the extent
      {doc::PinId{3}, 1, W},    // another root port's place
  };
  for (const auto& [pin, offset, side] : refused) {
    EXPECT_TRUE(session.push(move(pin, offset, side)).empty()) << pin.value << " to " << offset;
    EXPECT_FALSE(pin_moves_to(session.view(), pin, {side, offset})) << pin.value << " to " << offset;
  }
  // East 0 is free, since A sits on the West side and B on East 1, so the same offset on the other
  // side is a real move.
  EXPECT_TRUE(pin_moves_to(session.view(), A, {E, 0}));
  ASSERT_TRUE(folded(session.apply(move(A, 0, E))));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{E, 0}));
}

TEST(NudgePins, ShiftsTheGroupRigidlyWithinItsBlocks) {
  Session session(two_pins().build());
  const std::vector<doc::PinId> group = {A, B};
  // Captures group by reference; the vector outlives every push below.
  const auto nudge = [&](std::int32_t delta) {
    return [&group, delta](doc::DocView view, doc::CommitBuilder& b) { nudge_pins(view, group, delta, b); };
  };
  EXPECT_TRUE(session.push(nudge(-1)).empty());  // A is against the top edge
  // A goes from 0 to 1 and B from 1 to 2, keeping their one-slot gap.
  ASSERT_TRUE(folded(session.apply(nudge(1))));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{W, 1}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{E, 2}));
  // The shift clamps to the tightest room: B reaches the last slot.
  ASSERT_TRUE(folded(session.apply(nudge(10))));
  // B at 2 with capacity 4 leaves room 2, so the delta of 10 becomes 2.
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{W, 3}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{E, 4}));
  // A zero delta writes nothing.
  EXPECT_TRUE(session.push(nudge(0)).empty());
  // B already sits on the last slot, so the largest positive delta clamps to no shift and writes
  // nothing.
  EXPECT_TRUE(session.push(nudge(std::numeric_limits<std::int32_t>::max())).empty());
  // The most negative delta clamps to the room above A, three slots, bringing the pair back to 0
  // and 1.
  ASSERT_TRUE(folded(session.apply(nudge(std::numeric_limits<std::int32_t>::min()))));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{W, 0}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{E, 1}));
}

TEST(NudgePins, IsAllOrNothing) {
  // Pin 3 stands past its block's capacity and must move up by two; A at the
  // top cannot, so nothing moves. Pin 4 of another block blocks a nudge of
  // pin 5 onto its place. Root ports are skipped.
  Session session(two_pins()
                      .block(2, 0, cells(20, 0, 8, 16))
                      .pin(3, 1, {W, 6})
                      .pin(4, 2, {W, 1})
                      .pin(5, 2, {W, 0})
                      .pin(6, 0, {W, 0})
                      .build());
  const auto nudge = [](std::vector<doc::PinId> group, std::int32_t delta) {
    return [group, delta](doc::DocView view, doc::CommitBuilder& b) { nudge_pins(view, group, delta, b); };
  };
  EXPECT_TRUE(session.push(nudge({A, doc::PinId{3}}, 1)).empty());
  // Pin 5 would land on West 1, held by pin 4, which is not in the group.
  EXPECT_TRUE(session.push(nudge({doc::PinId{5}}, 1)).empty());
  EXPECT_TRUE(session.push(nudge({doc::PinId{6}}, 1)).empty());
  // Alone, the stray pin is pulled back onto its block whatever the delta.
  ASSERT_TRUE(folded(session.apply(nudge({doc::PinId{3}, doc::PinId{6}}, 5))));
  EXPECT_EQ(slot_of(session, doc::PinId{3}), (doc::PinSlot{W, 4}));
  EXPECT_EQ(slot_of(session, doc::PinId{6}), (doc::PinSlot{W, 0}));
}

TEST(FlipVertical, MirrorsAndRestores) {
  Session session(two_pins().build());
  const auto flip = [](doc::DocView view, doc::CommitBuilder& b) { flip_vertical(view, block_1, b); };
  // Mirrored about capacity 4, A goes from 0 to 4 and B from 1 to 3; sides are kept.
  ASSERT_TRUE(folded(session.apply(flip)));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{W, 4}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{E, 3}));
  // A second flip restores the original offsets.
  ASSERT_TRUE(folded(session.apply(flip)));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{W, 0}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{E, 1}));
  // An absent block pushes nothing.
  EXPECT_TRUE(session.push([](doc::DocView view, doc::CommitBuilder& b) {
                flip_vertical(view, doc::BlockId{42}, b);
              }).empty());
}

// A pin past the capacity mirrors to slot 0; when another pin lands there
// too, the mirror would stack two pins on one slot.
TEST(FlipVertical, PushesNothingWhenMirroredPinsWouldCollide) {
  const auto flip = [](doc::DocView view, doc::CommitBuilder& b) { flip_vertical(view, block_1, b); };
  // Pin 3 at West 4 mirrors to West 0 and stray pin 4 at West 6 also goes to West 0, so the flip
  // is refused even though A leaves West 0 for West 4.
  Session colliding(two_pins().pin(3, 1, {W, 4}).pin(4, 1, {W, 6}).build());
  EXPECT_TRUE(colliding.push(flip).empty());
  // Two strays on one side both land on East 0.
  Session two_strays(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(3, 1, {E, 6}).pin(4, 1, {E, 9}).build());
  EXPECT_TRUE(two_strays.push(flip).empty());

  Session stray(two_pins().pin(4, 1, {W, 6}).build());
  // Alone, the stray takes West 0, which A leaves for West 4; B moves on the East side, so nothing
  // meets.
  ASSERT_TRUE(folded(stray.apply(flip)));
  EXPECT_EQ(slot_of(stray, doc::PinId{4}), (doc::PinSlot{W, 0}));
  EXPECT_EQ(slot_of(stray, A), (doc::PinSlot{W, 4}));
  // Pins that already shared a place move together.
  Session stacked(two_pins().pin(3, 1, {E, 1}).build());
  ASSERT_TRUE(folded(stacked.apply(flip)));
  // Pin 3 and B both stood on East 1 and both mirror to East 3; pins that already met are not
  // counted as meeting.
  EXPECT_EQ(slot_of(stacked, doc::PinId{3}), (doc::PinSlot{E, 3}));
}

TEST(FlipPins, TurnsAPinOrSendsABlocksPinsToTheFarEdge) {
  Session session(two_pins().build());
  const auto flip = [](FlipTarget target) {
    return [target](doc::DocView view, doc::CommitBuilder& b) { flip_pins(view, target, b); };
  };
  // Flipping a single pin toggles flip_lr and leaves its slot alone.
  ASSERT_TRUE(folded(session.apply(flip(A))));
  EXPECT_TRUE(session.document().pin(A)->flip_lr);
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{W, 0}));
  ASSERT_TRUE(folded(session.apply(flip(A))));
  EXPECT_FALSE(session.document().pin(A)->flip_lr);

  // A block flip writes two updates per pin, grouped by pin in ascending id order: each pin goes
  // to the opposite side at the same offset and has flip_lr toggled.
  const auto ops = session.apply(flip(block_1));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"pin p1 update", "pin p1 update", "pin p2 update", "pin p2 update"}));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{E, 0}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{W, 1}));
  EXPECT_TRUE(session.document().pin(A)->flip_lr);
  EXPECT_TRUE(session.document().pin(B)->flip_lr);
  ASSERT_TRUE(folded(session.apply(flip(block_1))));
  EXPECT_EQ(slot_of(session, A), (doc::PinSlot{W, 0}));
  EXPECT_EQ(slot_of(session, B), (doc::PinSlot{E, 1}));
  EXPECT_FALSE(session.document().pin(A)->flip_lr);
  EXPECT_FALSE(session.document().pin(B)->flip_lr);

  // Absent targets of either kind push nothing.
  EXPECT_TRUE(session.push(flip(doc::PinId{99})).empty());
  EXPECT_TRUE(session.push(flip(doc::BlockId{99})).empty());
}

TEST(PinSlotEdits, IgnoreTheLock) {
  Session session(two_pins(/*locked=*/true).build());
  const std::vector<doc::PinId> group = {A, B};
  const std::vector<PinPlacement> swap = {{A, {E, 1}}, {B, {W, 0}}};
  EXPECT_TRUE(relocation_fits(session.view(), swap));
  // Every call reads the same starting view, not the result of the calls before it, so each count
  // below comes from the original places.
  const auto ops = session.push([&](doc::DocView view, doc::CommitBuilder& b) {
    move_pin(view, A, 2, W, b);
    nudge_pins(view, group, 1, b);
    flip_pins(view, block_1, b);
    flip_pins(view, A, b);
    flip_vertical(view, block_1, b);
  });
  // move_pin writes 1, nudging A and B writes 2, the block flip 4, the single-pin flip 1 and the
  // vertical mirror 2 (A 0 to 4, B 1 to 3); none is dropped for the lock.
  EXPECT_EQ(ops.size(), 1u + 2u + 4u + 1u + 2u);
  EXPECT_TRUE(folded(session.fold(ops)));
}

}  // namespace
}  // namespace quernel::editor::edit
