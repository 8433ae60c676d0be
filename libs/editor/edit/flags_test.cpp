/*
 * Checks the lock, direction, tag, accent and label edits against one small document. Most tests
 * run an edit through a Session, compare the pushed ops with an expected list, and then repeat the
 * edit to show that a request already met pushes nothing. The direction edits reach pins only
 * through MaterialPin proofs, which the pins of the locked block never get. Tag visibility and
 * accents take plain ids, so they reach those pins too. Id 99 is used throughout for a record the
 * document does not hold.
 */
#include "editor/edit/flags.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "doc/out_of_extent.h"
#include "editor/edit/naming.h"
#include "editor/testing/assertions.h"
#include "editor/testing/doc_print.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::Session;
using Ops = std::vector<doc::OpCodes>;

// These are the ids sample() builds. The test bodies pass these names rather than raw numbers,
// apart from 99, which no record holds.
constexpr doc::BlockId OPEN_BLOCK{1};
constexpr doc::BlockId LOCKED{2};
constexpr doc::PinId A{10};
constexpr doc::PinId B{11};
constexpr doc::PinId HELD_A{20};
constexpr doc::PinId HELD_B{21};
constexpr doc::RouteId WIRE{30};
constexpr doc::AreaId ZONE{40};

// Block 1 owns pins 10 and 11, the locked block 2 pins 20 and 21 (all
// facing Input); wire 30 joins 10 and 20; area 40 stands alone.
doc::Document sample() {
  // Block 2 is built locked, so its pins get no MaterialPin; they show which edits a lock blocks
  // and which it lets through.
  return DocBuilder()
      .block(1, 0, cells(0, 0, 8, 16), "Open")
      .locked_block(2, 0, cells(20, 0, 8, 16), "Held")
      .pin(10, 1, {doc::PinSide::West, 0})
      .pin(11, 1, {doc::PinSide::West, 1})
      .pin(20, 2, {doc::PinSide::West, 0})
      .pin(21, 2, {doc::PinSide::West, 1})
      .route(30, 0, 10, 20)
      .area(40, 0)
      .build();
}

// Runs one edit against the session's current document and returns what Session::apply gives back.
// The tests dereference it for the pushed ops and hand it to folded to check that the commit took.
template <class Edit>
auto applied(Session& session, Edit edit) {
  return session.apply([&](doc::DocView v, doc::CommitBuilder& b) { edit(v.doc, b); });
}

TEST(SetLocked, FlipsTheFlagOnlyFromTheExpectedState) {
  Session session(sample());
  const auto lock = [&](doc::BlockId block, bool expected) {
    return applied(session, [=](const doc::Document& d, doc::CommitBuilder& b) { set_locked(d, block, expected, b); });
  };
  // Expected false on a block holding true, expected true on one holding false, and an absent
  // block all push nothing.
  EXPECT_TRUE(lock(LOCKED, false)->empty());
  EXPECT_TRUE(lock(OPEN_BLOCK, true)->empty());
  EXPECT_TRUE(lock(doc::BlockId{99}, false)->empty());
  // From the expected state the flag flips: expecting true writes Locked{false}.
  EXPECT_EQ(*lock(LOCKED, true), Ops{doc::op::update(LOCKED, doc::BlockUpdate::Locked{false})});
  EXPECT_TRUE(lock(LOCKED, true)->empty());  // the same request again

  // Unlocked, its pins take proofs and new names.
  const auto p = MaterialPin::of(session.document(), HELD_A);
  // Once unlocked, HELD_A gets a proof and rename_pin goes through, so the lock was what had kept
  // the proof away.
  ASSERT_TRUE(p);
  ASSERT_TRUE(folded(applied(session, [&](const doc::Document& d, doc::CommitBuilder& b) { rename_pin(d, *p, "x", 0, b); })));
  EXPECT_EQ(session.document().pin(HELD_A)->name, "x");
  // Locking the open block with expected false writes Locked{true}, and afterwards its pin A no
  // longer gets a proof.
  EXPECT_EQ(*lock(OPEN_BLOCK, false), Ops{doc::op::update(OPEN_BLOCK, doc::BlockUpdate::Locked{true})});
  EXPECT_FALSE(MaterialPin::of(session.document(), A));
}

TEST(CycleDir, GoesInputOutputInOutAndBack) {
  // next_dir alone first, then the same cycle written through cycle_dir three times, which brings
  // B back to Input, the direction sample() gave it.
  EXPECT_EQ(next_dir(doc::PinDir::Input), doc::PinDir::Output);
  EXPECT_EQ(next_dir(doc::PinDir::Output), doc::PinDir::InOut);
  EXPECT_EQ(next_dir(doc::PinDir::InOut), doc::PinDir::Input);

  Session session(sample());
  // One proof serves all three rounds. It holds only the id, and each cycle_dir reads the pin's
  // current direction from the document it is given.
  const MaterialPin p = *MaterialPin::of(session.document(), B);
  for (const doc::PinDir expected : {doc::PinDir::Output, doc::PinDir::InOut, doc::PinDir::Input}) {
    const auto ops = applied(session, [&](const doc::Document& d, doc::CommitBuilder& b) { cycle_dir(d, p, b); });
    ASSERT_TRUE(folded(ops));
    EXPECT_EQ(*ops, Ops{doc::op::update(B, doc::PinUpdate::Dir{expected})});
    EXPECT_EQ(session.document().pin(B)->dir, expected);
  }
  // Neither an absent pin nor a pin of the locked block gets a proof.
  EXPECT_FALSE(MaterialPin::of(session.document(), doc::PinId{99}));
  EXPECT_FALSE(MaterialPin::of(session.document(), HELD_A));
  // A proof outliving its pin cycles nothing.
  ASSERT_TRUE(folded(session.fold({doc::op::remove(B)})));
  // The proof taken before the removal is still passed in; cycle_dir finds no pin and pushes
  // nothing.
  EXPECT_TRUE(applied(session, [&](const doc::Document& d, doc::CommitBuilder& b) { cycle_dir(d, p, b); })->empty());
}

TEST(SetDirs, TurnsTheProvenPinsInListOrder) {
  Session session(sample());
  // Proofs are taken before the edit, so pins of the locked block and absent ids drop out in
  // of_each and never reach set_dirs.
  const auto set = [&](std::vector<doc::PinId> pins, doc::PinDir dir) {
    const auto proofs = MaterialPin::of_each(session.document(), pins);
    return applied(session, [&](const doc::Document& d, doc::CommitBuilder& b) { set_dirs(d, proofs, dir, b); });
  };
  // The ops follow the list order, B then A, not ascending id order.
  EXPECT_EQ(*set({B, A}, doc::PinDir::Output),
            (Ops{doc::op::update(B, doc::PinUpdate::Dir{doc::PinDir::Output}),
                 doc::op::update(A, doc::PinUpdate::Dir{doc::PinDir::Output})}));
  // Both pins already face Output, so the repeat writes nothing.
  EXPECT_TRUE(set({B, A}, doc::PinDir::Output)->empty());
  // Neither held pin has a proof, so set_dirs receives an empty list.
  EXPECT_TRUE(set({HELD_A, HELD_B}, doc::PinDir::Output)->empty());
  // Only the pin still facing another way is written.
  EXPECT_EQ(*set({HELD_A, A, doc::PinId{99}}, doc::PinDir::Input),
            Ops{doc::op::update(A, doc::PinUpdate::Dir{doc::PinDir::Input})});
}

TEST(SetTagVisibility, IgnoresLocksAndTouchesOnlyTheListedPins) {
  Session session(sample());
  const auto set = [&](std::vector<doc::PinId> pins, bool hidden) {
    return applied(session,
                   [&](const doc::Document& d, doc::CommitBuilder& b) { set_tag_visibility(d, pins, hidden, b); });
  };
  // Pins of the locked block are written, and the absent id 99 is skipped without an op.
  EXPECT_EQ(*set({HELD_A, HELD_B, doc::PinId{99}}, true),
            (Ops{doc::op::update(HELD_A, doc::PinUpdate::TagHidden{true}),
                 doc::op::update(HELD_B, doc::PinUpdate::TagHidden{true})}));
  // Both tags are already hidden, so nothing is pushed.
  EXPECT_TRUE(set({HELD_A, HELD_B}, true)->empty());
  // Showing HELD_A again touches only it; HELD_B stays hidden.
  EXPECT_EQ(*set({HELD_A}, false), Ops{doc::op::update(HELD_A, doc::PinUpdate::TagHidden{false})});
  EXPECT_FALSE(session.document().pin(HELD_A)->tag_hidden);
  EXPECT_TRUE(session.document().pin(HELD_B)->tag_hidden);
}

TEST(SetAccent, RecoloursBlocksWiresAndPortsAndClearsWithAccent0) {
  Session session(sample());
  // Returns the edit rather than running it, so several edits can go into one apply and land in
  // one commit.
  const auto accent = [&](AccentTarget target, doc::Role role) {
    return [=](const doc::Document& d, doc::CommitBuilder& b) { set_accent(d, target, role, b); };
  };
  const auto ops = session.apply([&](doc::DocView v, doc::CommitBuilder& b) {
    // All three targets are the locked block, its wire, or one of its pins, and each one is still
    // written.
    accent(LOCKED, doc::Role::Accent1)(v.doc, b);
    accent(WIRE, doc::Role::Accent4)(v.doc, b);
    accent(HELD_A, doc::Role::Accent8)(v.doc, b);
  });
  ASSERT_TRUE(folded(ops));
  // The ops come in call order: the block's role, then the wire's role, then the pin's port
  // accent.
  EXPECT_EQ(*ops, (Ops{doc::op::update(LOCKED, doc::BlockUpdate::Role{doc::Role::Accent1}),
                       // (built in place, as g++ 12 warns falsely of a moved RouteUpdate)
                       doc::OpCodes(std::in_place_type<doc::OpCodes::Route>, WIRE,
                                    std::in_place_type<doc::OpCodes::Route::Crud::Update>,
                                    doc::RouteUpdate::Role{doc::Role::Accent4}),
                       doc::op::update(HELD_A, doc::PinUpdate::PortAccent{doc::Role::Accent8})}));
  EXPECT_EQ(session.document().block(LOCKED)->role, doc::Role::Accent1);
  EXPECT_EQ(session.document().route(WIRE)->role, doc::Role::Accent4);
  EXPECT_EQ(session.document().pin(HELD_A)->port_accent, doc::Role::Accent8);

  // Accent0 is written as a role like any other, so the block's role reads Accent0 afterwards;
  // repeating it pushes nothing.
  EXPECT_EQ(*applied(session, accent(LOCKED, doc::Role::Accent0)),
            Ops{doc::op::update(LOCKED, doc::BlockUpdate::Role{doc::Role::Accent0})});
  EXPECT_TRUE(applied(session, accent(LOCKED, doc::Role::Accent0))->empty());
  // An absent block, wire or pin gets no op, whatever the role.
  for (const AccentTarget absent : {AccentTarget{doc::BlockId{99}}, {doc::RouteId{99}}, {doc::PinId{99}}})
    EXPECT_TRUE(applied(session, accent(absent, doc::Role::Accent3))->empty());
}

TEST(PlaceLabel, WritesTheOffsetThenTheSideOnlyWhereTheyMove) {
  Session session(sample());
  // One offset for all three labels. It differs from what sample() leaves in them, so the first
  // pass moves each label.
  const doc::FracVal offset{3 << 24};
  const auto place = [&](LabelTarget target, std::optional<doc::LabelSide> side, doc::FracVal at) {
    return [=](const doc::Document& d, doc::CommitBuilder& b) { place_label(d, target, side, at, b); };
  };
  // Places the locked block's title, its type label and the area's title in one commit, with the
  // same arguments each time it is called.
  const auto all_three = [&](std::optional<doc::LabelSide> side) {
    return session.apply([&](doc::DocView v, doc::CommitBuilder& b) {
      place(LabelTarget::BlockTitle{LOCKED}, side, offset)(v.doc, b);
      place(LabelTarget::BlockTypeLabel{LOCKED}, side, offset)(v.doc, b);
      place(LabelTarget::AreaTitle{ZONE}, side, offset)(v.doc, b);
    });
  };
  const auto ops = all_three(doc::LabelSide::Bottom);
  ASSERT_TRUE(folded(ops));
  const doc::LabelUpdate at = doc::LabelUpdate::Offset{offset};
  const doc::LabelUpdate bottom = doc::LabelUpdate::Side{doc::LabelSide::Bottom};
  // For each label the offset comes before the side, and the labels follow call order.
  EXPECT_EQ(*ops, (Ops{doc::op::update(LOCKED, doc::BlockUpdate::Title{at}),
                       doc::op::update(LOCKED, doc::BlockUpdate::Title{bottom}),
                       doc::op::update(LOCKED, doc::BlockUpdate::TypeLabel{at}),
                       doc::op::update(LOCKED, doc::BlockUpdate::TypeLabel{bottom}),
                       doc::op::update(ZONE, doc::AreaUpdate::Title{at}),
                       doc::op::update(ZONE, doc::AreaUpdate::Title{bottom})}));
  const doc::Label& title = session.document().block(LOCKED)->title;
  EXPECT_EQ(title.side, doc::LabelSide::Bottom);
  EXPECT_EQ(title.offset, offset);
  // Moving the title leaves its name as sample() gave it.
  EXPECT_EQ(title.name, "Held");
  // A second pass with the same side, or with no side, finds nothing to move.
  EXPECT_TRUE(all_three(doc::LabelSide::Bottom)->empty());
  EXPECT_TRUE(all_three(std::nullopt)->empty());
}

TEST(PlaceLabel, NoSideLeavesTheSideAlone) {
  Session session(sample());
  const LabelTarget title = LabelTarget::BlockTitle{OPEN_BLOCK};
  // A small negative raw offset within what a file may hold, so it is written.
  const doc::FracVal offset{-5};
  const auto place = [&](std::optional<doc::LabelSide> side) {
    return applied(session, [&](const doc::Document& d, doc::CommitBuilder& b) { place_label(d, title, side, offset, b); });
  };
  // With no side given, only the offset op is pushed, and the title keeps Top.
  EXPECT_EQ(*place(std::nullopt), Ops{doc::op::update(OPEN_BLOCK, doc::BlockUpdate::Title{doc::LabelUpdate::Offset{offset}})});
  EXPECT_EQ(session.document().block(OPEN_BLOCK)->title.side, doc::LabelSide::Top);
  // The offset already matches now, so with Center given only the side op comes.
  EXPECT_EQ(*place(doc::LabelSide::Center),
            Ops{doc::op::update(OPEN_BLOCK, doc::BlockUpdate::Title{doc::LabelUpdate::Side{doc::LabelSide::Center}})});
  const doc::Label& after = session.document().block(OPEN_BLOCK)->title;
  EXPECT_EQ(after.side, doc::LabelSide::Center);
  EXPECT_EQ(after.offset, offset);
  // An absent area pushes nothing, even with a side and a default offset.
  EXPECT_TRUE(applied(session, [](const doc::Document& d, doc::CommitBuilder& b) {
                place_label(d, LabelTarget::AreaTitle{doc::AreaId{99}}, doc::LabelSide::Bottom, {}, b);
              })->empty());
}

TEST(PlaceLabel, AnOffsetAFileCouldNotHoldMovesNothing) {
  Session session(sample());
  const LabelTarget title = LabelTarget::BlockTitle{OPEN_BLOCK};
  // Just past the range in either direction, and INT64_MIN, whose negation does not fit in 64
  // bits. Each pushes nothing, not even the side, although Bottom differs from the title's Top.
  for (const std::int64_t raw : {doc::SCREEN_RANGE + 1, -doc::SCREEN_RANGE - 1, INT64_MIN}) {
    EXPECT_TRUE(session.push([&](doc::DocView v, doc::CommitBuilder& b) {
                  place_label(v.doc, title, doc::LabelSide::Bottom, doc::FracVal{raw}, b);
                }).empty())
        << raw;
  }
  // The bounds themselves are accepted. Each pushes one op, the offset alone, because no side is
  // given and the two values differ from each other. The streamed raw names the failing value.
  for (const std::int64_t raw : {doc::SCREEN_RANGE, -doc::SCREEN_RANGE})
    EXPECT_EQ(session.push([&](doc::DocView v, doc::CommitBuilder& b) {
                place_label(v.doc, title, std::nullopt, doc::FracVal{raw}, b);
              }).size(),
              1u)
        << raw;
}

}  // namespace
}  // namespace quernel::editor::edit
