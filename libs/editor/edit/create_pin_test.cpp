/*
 * Tests for the pin and port stamps and the slot helpers they rest on. Each test builds a document
 * with DocBuilder and wraps it in a Session. A stamp that should land runs inside apply and is
 * checked with folded. A stamp that should be refused runs inside push, and the ops it returns
 * must be empty. Proofs come from UnlockedScope::of before any later edit, so a proof can go stale
 * when its block is removed or locked.
 */
#include "editor/edit/create_pin.h"

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/lower.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;

// Shorthands for the two sides, so a slot reads as {side, offset}.
constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;
// The tests expect this box to give a body at column 2, row 2, 5 cells wide, whether the port
// lands in a block or at the root.
const geom::Rect port_box{{30.0f, 30.0f}, {105.0f, 75.0f}};

// Fails the test, printing the scope, when the document offers no proof for it.
UnlockedScope proof_for(const doc::Document& document, Scope scope) {
  const auto proof = UnlockedScope::of(document, scope);
  EXPECT_TRUE(proof.has_value()) << debug_text(scope);
  return *proof;
}

// Every block test below puts its pins in block 1, so this is the usual proof.
UnlockedScope in_block_1(const Session& session) {
  return proof_for(session.document(), Scope::of_block(doc::BlockId{1}));
}

TEST(FirstFreeSlot, ScansOffsetsWestBeforeEast) {
  // Marks both sides of every offset from 0 to `last` as taken, so the first free place is West at
  // last + 1.
  const auto full_to = [](std::uint32_t last) {
    SlotSet taken;
    for (std::uint32_t o = 0; o <= last; ++o) taken.insert({W, o}), taken.insert({E, o});
    return taken;
  };
  EXPECT_EQ(first_free_slot({}), (doc::PinSlot{W, 0}));
  SlotSet gap = full_to(3);
  // West 2 stays taken, so the scan reaches East 2 and stops there, before any higher offset.
  gap.erase({E, 2});
  EXPECT_EQ(first_free_slot(gap), (doc::PinSlot{E, 2}));
  EXPECT_EQ(first_free_slot(full_to(3)), (doc::PinSlot{W, 4}));
  // Only West 0 is taken, so East 0 at the same offset comes before West 1.
  EXPECT_EQ(first_free_slot({{W, 0}}), (doc::PinSlot{E, 0}));
}

TEST(TakenSlots, AreThePlacesOfTheScopesHeldPins) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 16))
                      .pin(1, 1, {W, 0})
                      .pin(2, 1, {E, 3})
                      .pin(3, 0, {W, 5})
                      .pin(4, 9, {W, 6})  // owner absent: filed nowhere
                      .build());
  // Pin 3 belongs to owner 0 and so counts for the root only, not for block 1.
  EXPECT_EQ(taken_slots(session.view(), Scope::of_block(doc::BlockId{1})), (SlotSet{{W, 0}, {E, 3}}));
  EXPECT_EQ(taken_slots(session.view(), Scope::root()), (SlotSet{{W, 5}}));
  // Pin 4 names block 9, which the document lacks, so no scope's set holds its West 6.
  EXPECT_TRUE(taken_slots(session.view(), Scope::of_block(doc::BlockId{9})).empty());
}

TEST(PinStamp, NamesTheNewPinAndNeverGrowsItsBlock) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).build());
  // East 2 is not tested for fit: `pin` places it even though the test never grows the 8 by 16
  // block.
  ASSERT_TRUE(folded(session.apply(
      [&](auto view, auto& b) { pin(view, in_block_1(session), {E, 2}, doc::PinId{1}, b); })));
  const doc::Pin& made = *session.document().pin(doc::PinId{1});
  EXPECT_EQ(made.owner, doc::BlockId{1});
  EXPECT_EQ(made.slot, (doc::PinSlot{E, 2}));
  EXPECT_EQ(made.name, "Port 1");
  EXPECT_EQ(made.tag, "1");
  EXPECT_EQ(made.type_name, "");
  EXPECT_EQ(made.dir, doc::PinDir::InOut);
  EXPECT_EQ(made.port_accent, doc::Role::Accent0);
  EXPECT_FALSE(made.tag_hidden);
  EXPECT_FALSE(made.flip_lr);
  // The block's rectangle is unchanged: the plain stamp never pushes a block update.
  EXPECT_EQ(session.document().block(doc::BlockId{1})->rect, cells(0, 0, 8, 16));
}

TEST(PinInit, PlacesTheBodyInsideTheMagnifiedInteriorAndStepsOutward) {
  Session plain(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).build());
  const UnlockedScope proof = in_block_1(plain);
  // Slot 1 sits on row 0 + 12 * 1 = 12. The name "Port 1" has 6 characters, and 6 / 2 = 3 is below
  // 5, so the body is 5 cells wide.
  EXPECT_EQ(pin_init(plain.view(), proof, {W, 1})->rect, cells(0, 12, 5, 2));
  // East bodies end at the interior's right edge, 0 + 4 * 8.
  EXPECT_EQ(pin_init(plain.view(), proof, {E, 1})->rect, cells(27, 12, 5, 2));

  // The proof taken from `plain` is reused here and below; each of these documents holds the same
  // unlocked block 1.
  Session crowded(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(7, 1, {W, 1}, "p7", cells(0, 12, 5, 2)).build());
  EXPECT_EQ(pin_init(crowded.view(), proof, {W, 1})->rect, cells(-5, 12, 5, 2));

  // When every column of the n + 2 tried overlaps, the last one is taken anyway.
  Session walled(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(7, 1, {W, 1}, "p7", cells(-100, 0, 200, 40)).build());
  // Each try steps one body width further west, so the columns tried are 0, -5 and -10, and every
  // one meets p7's wide body.
  EXPECT_EQ(pin_init(walled.view(), proof, {W, 1})->rect, cells(-10, 12, 5, 2));

  // Ports of the root have no block to sit in.
  Session root(doc::Document{});
  // An empty GridRect marks a port with no body.
  EXPECT_EQ(pin_init(root.view(), proof_for(root.document(), Scope::root()), {W, 3})->rect, doc::GridRect{});
}

TEST(PinInit, NumbersAfterTheHighestPortNumberOfTheScope) {
  struct Case {
    std::vector<std::string> names;
    std::string next;
  };
  // Only an exact "Port " prefix followed by digits counts. A leading '+' and leading zeros are
  // read, but a sign of '-', a second space, trailing letters, no digits, lower case or a value
  // past 32 bits is skipped.
  const std::vector<Case> cases = {
      {{}, "Port 1"},
      {{"p3", "p4"}, "Port 1"},
      {{"Port 2", "Port 7", "Port 3"}, "Port 8"},
      {{"Port +7"}, "Port 8"},
      {{"Port 007"}, "Port 8"},
      {{"Port -1", "Port  1", "Port 1a", "Port ", "Port +", "port 9", "Port 4294967296"}, "Port 1"},
      {{"Port 4294967295"}, "Port 0"},  // the increment wraps
  };
  for (const Case& c : cases) {
    DocBuilder builder;
    builder.block(1, 0, cells(0, 0, 8, 40));
    std::uint32_t id = 1;
    // Each id doubles as a West offset, so the named pins never share a slot, and East 0 stays
    // free for the new one.
    for (const std::string& name : c.names) builder.pin(id, 1, {W, id}, name), ++id;
    Session session(builder.build());
    const auto made = pin_init(session.view(), in_block_1(session), {E, 0});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, c.next) << ::testing::PrintToString(c.names);
    // The tag is the name with its five-character "Port " prefix cut off, e.g. "Port 8" gives "8".
    EXPECT_EQ(made->tag, c.next.substr(5));
  }
}

TEST(PortStamp, TakesTheFirstFreeSlotAndGrowsItsBlockTwoCellsAtATime) {
  // West 0 and East 0 are taken, so the first free slot is West 1, which a 4-cell block does not
  // yet offer.
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 4)).pin(3, 1, {W, 0}, "p3").pin(4, 1, {E, 0}, "p4").build());
  const auto first = session.apply([&](auto view, auto& b) { port(view, in_block_1(session), doc::PinId{10}, port_box, b); });
  ASSERT_TRUE(folded(first));
  // The pin is created first, and then the block update grows the block.
  EXPECT_EQ(narrate(*first), (std::vector<std::string>{"pin p10 create", "block b1 update"}));
  const doc::Pin& made = *session.document().pin(doc::PinId{10});
  EXPECT_EQ(made.slot, (doc::PinSlot{W, 1}));
  EXPECT_EQ(made.name, "Port 1");
  EXPECT_EQ(made.tag, "1");
  EXPECT_EQ(made.dir, doc::PinDir::InOut);
  // The body comes from port_box and not from the interior rule; a name-sized body for "Port 1"
  // would also be 5 wide.
  EXPECT_EQ(made.rect, cells(2, 2, 5, 2));
  // Six cells do not offer slot 1; eight do (off the ladder).
  EXPECT_EQ(session.document().block(doc::BlockId{1})->rect, cells(0, 0, 8, 8));

  // West 0, East 0 and West 1 are taken now, so the scan yields East 1. The numbering finds "Port
  // 1" and moves on to 2.
  const auto second = session.apply([&](auto view, auto& b) { port(view, in_block_1(session), doc::PinId{11}, port_box, b); });
  ASSERT_TRUE(folded(second));
  EXPECT_EQ(second->size(), 1u);  // the block already offers the slot
  EXPECT_EQ(session.document().pin(doc::PinId{11})->name, "Port 2");
  EXPECT_EQ(session.document().pin(doc::PinId{11})->tag, "2");
  EXPECT_EQ(session.document().pin(doc::PinId{11})->slot, (doc::PinSlot{E, 1}));
}

TEST(PortStamp, AtTheRootTakesTheBoxAndGrowsNothing) {
  // An empty document: the root's first free slot is West 0, and no block exists to grow.
  Session session{doc::Document{}};
  const auto ops = session.apply([&](auto view, auto& b) {
    port(view, proof_for(session.document(), Scope::root()), doc::PinId{1}, port_box, b);
  });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(ops->size(), 1u);
  const doc::Pin& made = *session.document().pin(doc::PinId{1});
  EXPECT_EQ(made.owner, doc::ROOT);
  EXPECT_EQ(made.slot, (doc::PinSlot{W, 0}));
  EXPECT_EQ(made.rect, cells(2, 2, 5, 2));
}

TEST(PortStamp, GrowthMatchesTheTwoCellLoop) {
  for (std::uint32_t h = 0; h <= 40; ++h) {
    for (std::uint32_t offset = 0; offset <= 12; ++offset) {
      // Steps the same two cells as the stamp and stops at the first height whose slot_capacity
      // reaches the offset.
      std::uint32_t grown = h;
      while (slot_capacity(grown) < offset) grown += 2;
      EXPECT_EQ(height_offering(h, offset), grown) << "h " << h << " offset " << offset;
    }
  }
}

TEST(NamedPinStamp, TakesTheNameDirectionAndTagAsGiven) {
  // p7 holds West 3, its body on slot 1's row.
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(7, 1, {W, 3}, "p7", cells(0, 12, 5, 2)).build());
  // p7's slot is West 3, but its body lies on slot 1's row. Bodies are stepped past by where they
  // sit, not by whose slot they hold.
  const UnlockedScope proof = in_block_1(session);
  // A long name widens the body (half its characters, é counting one);
  // none given: where pin_init puts a body, stepping past p7's.
  const std::string long_name = "\xC3\xA9" + std::string(13, 'x');
  // All three stamps run in one commit, so each sees the view as it was before the others.
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) {
    named_pin(view, proof, {E, 0}, doc::PinId{10}, {.name = long_name, .dir = doc::PinDir::Output}, {}, b);
    named_pin(view, proof, {W, 1}, doc::PinId{11}, {.name = "in", .dir = doc::PinDir::Input, .tag = "J1"}, {}, b);
    named_pin(view, proof, {W, 2}, doc::PinId{12}, {.name = "", .tag = ""}, geom::Rect{{31.0f, 44.0f}, {120.0f, 50.0f}}, b);
  })));
  // Pins are checked for existence before they are dereferenced below.
  for (const std::uint32_t id : {10u, 11u, 12u}) ASSERT_NE(session.document().pin(doc::PinId{id}), nullptr) << id;
  const doc::Pin& out = *session.document().pin(doc::PinId{10});
  EXPECT_EQ(out.owner, doc::BlockId{1});
  EXPECT_EQ(out.name, long_name);
  EXPECT_EQ(out.tag, "");
  EXPECT_EQ(out.dir, doc::PinDir::Output);
  EXPECT_EQ(out.slot, (doc::PinSlot{E, 0}));
  // The long name is 14 characters, and 14 / 2 = 7 cells. It ends at 0 + 4 * 8 = 32, so it starts
  // at 25, on slot 0's row.
  EXPECT_EQ(out.rect, cells(25, 0, 7, 2));
  const doc::Pin& in = *session.document().pin(doc::PinId{11});
  EXPECT_EQ(in.name, "in");
  EXPECT_EQ(in.tag, "J1");
  EXPECT_EQ(in.dir, doc::PinDir::Input);
  // Row 12 at column 0 is p7's body, so "in" steps out to column -5.
  EXPECT_EQ(in.rect, cells(-5, 12, 5, 2));
  const doc::Pin& given = *session.document().pin(doc::PinId{12});
  EXPECT_EQ(given.name, "");
  EXPECT_EQ(given.dir, doc::PinDir::InOut);
  EXPECT_EQ(given.rect, cells(2, 3, 6, 2)) << "the box's left, top and width in cells, 2 high";
  // None of the three stamps grows block 1, not even for the West 2 slot of the given box.
  EXPECT_EQ(session.document().block(doc::BlockId{1})->rect, cells(0, 0, 8, 16));

  // A root port gets no body unless one is given.
  Session root{doc::Document{}};
  ASSERT_TRUE(folded(root.apply([&](auto view, auto& b) {
    named_pin(view, proof_for(root.document(), Scope::root()), {W, 0}, doc::PinId{1}, {.name = "vcc"}, {}, b);
  })));
  // The name is given but the body is not, so the root port still has none.
  EXPECT_EQ(root.document().pin(doc::PinId{1})->rect, doc::GridRect{});
}

TEST(NamedPinStamp, RefusesATakenSlotTextsNotUtf8AndBodiesOutsideTheExtent) {
  // p7 holds West 1, which makes the first stamp's slot taken.
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(7, 1, {W, 1}, "p7").build());
  const UnlockedScope proof = in_block_1(session);
  // push is used because every stamp here is refused, and the combined ops must stay empty.
  const auto ops = session.push([&](auto view, auto& b) {
    named_pin(view, proof, {W, 1}, doc::PinId{10}, {.name = "taken"}, {}, b);
    named_pin(view, proof, {E, 1}, doc::PinId{11}, {.name = "\xFF"}, {}, b);
    named_pin(view, proof, {E, 1}, doc::PinId{12}, {.name = "t", .tag = "\xC3"}, {}, b);
    named_pin(view, proof, {E, 1}, doc::PinId{7}, {.name = "id in use"}, {}, b);
    // The box lies far past the extent; that alone refuses the stamp.
    named_pin(view, proof, {E, 1}, doc::PinId{13}, {.name = "far"}, geom::Rect{{1e30f, 0.0f}, {2e30f, 30.0f}}, b);
    named_pin(view, proof, {E, 1048577}, doc::PinId{14}, {.name = "low"}, {}, b);
  });
  EXPECT_TRUE(ops.empty()) << ::testing::PrintToString(narrate(ops));
}

TEST(PinAndPortStamps, PushNothingWhenTheProofNoLongerHolds) {
  // Two blocks, one to remove and one to lock, each with a proof taken before the edit.
  const doc::Document before = DocBuilder().block(1, 0, cells(0, 0, 8, 16)).block(2, 0, cells(20, 0, 8, 16)).build();
  const UnlockedScope in_one = proof_for(before, Scope::of_block(doc::BlockId{1}));
  const UnlockedScope in_two = proof_for(before, Scope::of_block(doc::BlockId{2}));
  Session session(before);
  // Removal and locking land in one fold, after both proofs are made.
  ASSERT_TRUE(folded(session.fold(
      {doc::op::remove(doc::BlockId{1}), doc::op::update(doc::BlockId{2}, doc::BlockUpdate::Locked{true})})));
  // Each stale proof is tried with both stamps, and neither may push anything.
  for (const UnlockedScope& stale : {in_one, in_two}) {
    EXPECT_TRUE(session.push([&](auto view, auto& b) {
                  pin(view, stale, {W, 0}, doc::PinId{1}, b);
                  port(view, stale, doc::PinId{2}, port_box, b);
                }).empty())
        << debug_text(stale);
  }
}

TEST(PinAndPortStamps, PushNothingOutsideTheDocumentExtent) {
  // Bodies sit in the interior, four times the block's own coordinates.
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 1048570, 8, 16))
                      .block(2, 0, cells(1000000, 0, 20000, 16))
                      .block(3, 0, cells(0, 0, 8, 16))
                      .pin(5, 3, {})
                      .build());
  // Proofs are taken up front while every block is unlocked.
  const UnlockedScope low = proof_for(session.document(), Scope::of_block(doc::BlockId{1}));
  const UnlockedScope wide = proof_for(session.document(), Scope::of_block(doc::BlockId{2}));
  const UnlockedScope plain = proof_for(session.document(), Scope::of_block(doc::BlockId{3}));
  // Every stamp in this push must be refused for ops to stay empty.
  const auto ops = session.push([&](auto view, auto& b) {
    pin(view, low, {W, 1}, doc::PinId{10}, b);           // row 1048570 + 12
    pin(view, wide, {E, 0}, doc::PinId{11}, b);          // right edge 4 * 1020000
    pin(view, plain, {W, 1048577}, doc::PinId{12}, b);   // slot past the extent
    pin(view, plain, {W, 1}, doc::PinId{5}, b);          // id in use
    port(view, plain, doc::PinId{5}, port_box, b);       // id in use
    port(view, plain, doc::PinId{13}, {{1e30f, 0.0f}, {2e30f, 30.0f}}, b);
  });
  EXPECT_TRUE(ops.empty()) << ::testing::PrintToString(narrate(ops));
  // The same wide block takes a West pin, so only its far East edge left the extent, not the block
  // or its proof.
  EXPECT_TRUE(folded(session.apply([&](auto view, auto& b) { pin(view, wide, {W, 0}, doc::PinId{11}, b); })));
}

}  // namespace
}  // namespace quernel::editor::edit
