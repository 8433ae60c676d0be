/*
 * Tests for the wire stamp against small documents built with DocBuilder. The stamp helper fixes
 * the start pin, wire id and destination id so each case changes only what it tests. Landing
 * stamps run in apply and must fold. Refused ones run in push and must leave no ops, covering
 * absent or reused ids, taken slots, extent limits, stale proofs and ends outside the wire's
 * scope.
 */
#include "editor/edit/create_route.h"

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

// Block 1 (8 by 16) owns pin 3 at West 0 and pin 4 at East 0.
doc::Document wired_block() {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 8, 16))
      .pin(3, 1, {W, 0}, "p3")
      .pin(4, 1, {E, 0}, "p4")
      .build();
}

// Dereferences at once; callers pass only blocks that are present and unlocked at that moment.
UnlockedScope in_block(const doc::Document& document, std::uint32_t id) {
  return *UnlockedScope::of(document, Scope::of_block(doc::BlockId{id}));
}

// Wire 20 starts at pin 3 and is owned by block 1. Pin id 10 is used only when the end is a Slot.
RouteStamp stamp(const doc::Document& document, RouteEnd end, std::vector<doc::Waypoint> corners = {}) {
  return RouteStamp{std::move(corners), in_block(document, 1), std::move(end), doc::PinId{10}, doc::RouteId{20},
                    doc::PinId{3}};
}

TEST(RouteStamp, JoinsTwoPinsAlongTheGivenCorners) {
  Session session(wired_block());
  // The second corner is locked, to show that the flags survive into the wire.
  const std::vector<doc::Waypoint> corners = {{{1, 1}, false}, {{2, 2}, true}};
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) {
    route(view, stamp(session.document(), RouteEnd::Pin{doc::PinId{4}}, corners), b);
  })));
  const doc::Route& made = *session.document().route(doc::RouteId{20});
  EXPECT_EQ(made.owner, doc::BlockId{1});
  EXPECT_EQ(made.from, doc::PinId{3});
  EXPECT_EQ(made.to, doc::PinId{4});
  EXPECT_EQ(made.name, "");
  EXPECT_EQ(made.role, doc::Role::Accent0);
  EXPECT_EQ(made.waypoints, corners);
}

TEST(RouteStamp, CreatesTheDestinationPinOnAFreeSlotFirst) {
  Session session(wired_block());
  const auto ops = session.apply([&](auto view, auto& b) {
    // East 1 is free, since pin 4 holds only East 0. No pin is named "Port n" yet, so the new one
    // is "Port 1".
    route(view, stamp(session.document(), RouteEnd::Slot{in_block(session.document(), 1), {E, 1}}), b);
  });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"pin p10 create", "route r20 create"}));
  const doc::Pin& end = *session.document().pin(doc::PinId{10});
  EXPECT_EQ(end.owner, doc::BlockId{1});
  EXPECT_EQ(end.slot, (doc::PinSlot{E, 1}));
  EXPECT_EQ(end.name, "Port 1");
  EXPECT_EQ(session.document().route(doc::RouteId{20})->to, doc::PinId{10});
  // The index files wire 20 under the pin created in the same commit.
  EXPECT_TRUE(session.view().index.pin(doc::PinId{10})->routes.contains(doc::RouteId{20}));
}

// Every refusal below would otherwise seal a commit the fold rejects, or
// stack two pins on one slot, or stamp into a locked block.
TEST(RouteStamp, PushesNothingWhenTheWireCouldNotStand) {
  const doc::Document document = wired_block();
  // Each case's stamp is built against the plain document, whose block 1 proof still holds in the
  // session below.
  const auto base = [&](RouteEnd end) { return stamp(document, std::move(end)); };

  struct Case {
    const char* what;
    RouteStamp stamp;
  };
  std::vector<Case> cases;
  {
    RouteStamp s = base(RouteEnd::Pin{doc::PinId{4}});
    s.from = doc::PinId{99};
    cases.push_back({"absent start pin", s});
  }
  cases.push_back({"absent end pin", base(RouteEnd::Pin{doc::PinId{98}})});
  cases.push_back({"end pin is the start pin", base(RouteEnd::Pin{doc::PinId{3}})});
  cases.push_back({"taken slot", base(RouteEnd::Slot{in_block(document, 1), {E, 0}})});
  cases.push_back({"slot past the extent", base(RouteEnd::Slot{in_block(document, 1), {E, 1048577}})});
  {
    RouteStamp s = base(RouteEnd::Slot{in_block(document, 1), {E, 1}});
    s.end_pin = doc::PinId{4};
    cases.push_back({"destination id in use", s});
  }
  {
    RouteStamp s = base(RouteEnd::Pin{doc::PinId{4}});
    s.id = doc::RouteId{21};
    cases.push_back({"route id in use", s});
  }
  // A corner outside the extent refuses even a stamp whose ends are both valid.
  cases.push_back({"corner outside the extent", stamp(document, RouteEnd::Pin{doc::PinId{4}}, {{{0, -1048577}, false}})});

  // The same block and pins, plus route 21, so the "route id in use" case has an id to collide
  // with.
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 16))
                      .pin(3, 1, {W, 0}, "p3")
                      .pin(4, 1, {E, 0}, "p4")
                      .route(21, 1, 3, 4)
                      .build());
  for (const Case& c : cases)
    EXPECT_TRUE(session.push([&](auto view, auto& b) { route(view, c.stamp, b); }).empty()) << c.what;

  // Proofs taken before their block was locked or went away.
  Session later(document);
  // The proof inside `base` was taken from `document` before this lock, so it no longer holds.
  ASSERT_TRUE(folded(later.fold({doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Locked{true})})));
  EXPECT_TRUE(later.push([&](auto view, auto& b) { route(view, base(RouteEnd::Pin{doc::PinId{4}}), b); }).empty());
  // Pin 3 sits in block 1, which stays; only block 5, the Slot end's block, goes.
  Session gone(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).block(5, 0, cells(20, 0, 8, 16)).pin(3, 1, {}).build());
  const UnlockedScope in_five = in_block(gone.document(), 5);
  // After this removal the wire's scope still holds, but the Slot end's proof does not.
  ASSERT_TRUE(folded(gone.fold({doc::op::remove(doc::BlockId{5})})));
  RouteStamp into_gone{{}, in_block(gone.document(), 1), RouteEnd::Slot{in_five, {W, 0}}, doc::PinId{10},
                       doc::RouteId{20}, doc::PinId{3}};
  EXPECT_TRUE(gone.push([&](auto view, auto& b) { route(view, into_gone, b); }).empty());
}

// A wire joins pins of its own scope only: the scope block's ports and its
// children's pins. One end anywhere else would leave it drawn by no scope.
TEST(RouteStamp, JoinsOnlyPinsOfItsScope) {
  // Block 1 holds child 2, which holds grandchild 8; block 5 stands beside 1.
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 40, 40))
                      .pin(3, 1, {W, 0}, "p3")
                      .block(2, 1, cells(5, 5, 20, 20))
                      .pin(6, 2, {W, 0}, "p6")
                      .block(8, 2, cells(8, 8, 4, 4))
                      .pin(9, 8, {W, 0}, "p9")
                      .block(5, 0, cells(60, 0, 8, 16))
                      .pin(7, 5, {W, 0}, "p7")
                      .build());
  const doc::Document& document = session.document();
  // Builds a stamp in block 1 that starts at the given pin.
  const auto from = [&](std::uint32_t start, RouteEnd end) {
    RouteStamp s = stamp(document, std::move(end));
    s.from = doc::PinId{start};
    return s;
  };
  struct Case {
    const char* what;
    RouteStamp stamp;
    bool lands;
  };
  // Ends may be block 1's own port or pins of its direct child 2. Grandchild 8 and the
  // neighbouring block 5 are refused at either end.
  const std::vector<Case> cases = {
      {"port to a child's pin", from(3, RouteEnd::Pin{doc::PinId{6}}), true},
      {"port to a new slot on a child", from(3, RouteEnd::Slot{in_block(document, 2), {E, 0}}), true},
      {"end on a block beside the scope", from(3, RouteEnd::Pin{doc::PinId{7}}), false},
      {"end on a grandchild", from(3, RouteEnd::Pin{doc::PinId{9}}), false},
      {"start on a grandchild", from(9, RouteEnd::Pin{doc::PinId{3}}), false},
      {"new slot on a block beside the scope", from(3, RouteEnd::Slot{in_block(document, 5), {E, 0}}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(session.push([&](auto view, auto& b) { route(view, c.stamp, b); }).empty(), !c.lands) << c.what;
}

}  // namespace
}  // namespace quernel::editor::edit
