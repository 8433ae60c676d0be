// Edits on documents as a file may hold them: dangling owners, ends and
// parents, and cycles of parent links. The fold checks every record an
// op-code touches, so an edit that patched such a record would seal a
// commit that does not fold; these edits push nothing instead.

#include "editor/edit/standing.h"

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/create.h"
#include "editor/edit/create_pin.h"
#include "editor/edit/pin_slots.h"
#include "editor/edit/route_edit.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::Session;

// Block 1 stands at the root; block 2 names an absent parent; blocks 3 and
// 4 are each other's parent and block 5 hangs below them. Pin 1 is on block
// 1, pin 2 on the absent block 9; wire 1 runs from pin 1 to the absent pin
// 8, wire 2 from pin 1 to itself; label 1 sits on wire 2, label 2 on the
// absent wire 7.
doc::Document broken() {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 8, 4))
      .block(2, 42, cells(0, 0, 8, 4))
      .block(3, 4, cells(0, 0, 8, 4))
      .block(4, 3, cells(0, 0, 8, 4))
      .block(5, 3, cells(0, 0, 8, 4))
      .block(6, 7, cells(0, 0, 8, 4))  // names the absent block 7
      .pin(1, 1, {doc::PinSide::West, 0})
      .pin(2, 9, {doc::PinSide::West, 0})
      .route(1, 0, 1, 8)
      .route(2, 0, 1, 1)
      .label(1, 2)
      .label(2, 7)
      .build();
}

TEST(Standing, MirrorsTheFoldsRecordChecks) {
  const doc::Document d = broken();
  EXPECT_TRUE(stands(d, doc::BlockId{1}));
  EXPECT_FALSE(stands(d, doc::BlockId{2}));  // dangling parent
  EXPECT_FALSE(stands(d, doc::BlockId{3}));  // on a cycle
  EXPECT_FALSE(stands(d, doc::BlockId{5}));  // leads into one
  EXPECT_FALSE(stands(d, doc::BlockId{99}));
  EXPECT_TRUE(stands(d, doc::PinId{1}));
  EXPECT_FALSE(stands(d, doc::PinId{2}));
  EXPECT_FALSE(stands(d, doc::RouteId{1}));
  EXPECT_TRUE(stands(d, doc::RouteId{2}));
  EXPECT_TRUE(stands(d, doc::RouteLabelId{1}));
  EXPECT_FALSE(stands(d, doc::RouteLabelId{2}));
  EXPECT_FALSE(reaches_parent_cycle(d, doc::BlockId{6}));
  EXPECT_TRUE(reaches_parent_cycle(d, doc::BlockId{6}, doc::BlockId{7}));
}

TEST(Standing, EditsOfBrokenRecordsPushNothing) {
  Session session(broken());
  const std::vector<SolvedRoute> solved = {{doc::RouteId{1}, {{{3, 3}, false}}}};
  const auto ops = session.push([&](doc::DocView view, doc::CommitBuilder& b) {
    move_pin(view, doc::PinId{2}, 1, doc::PinSide::East, b);
    flip_pins(view, doc::PinId{2}, b);
    reroute(view, doc::RouteId{1}, solved, b);
    commit_route_edit(view.doc, RouteEdit{{{{3, 3}, false}}, {}, doc::RouteId{1}}, b);
    place_wire_label(view, doc::RouteLabelId{2}, doc::FracVal{5}, b);
  });
  EXPECT_TRUE(ops.empty()) << ::testing::PrintToString(editor::testing::narrate(ops));
}

TEST(Standing, NoBlockIsCreatedUnderALoopAndNoLoopingBlockGrows) {
  Session session(broken());
  const geom::Rect box{{0.0f, 0.0f}, {60.0f, 60.0f}};
  const auto ops = session.push([&](doc::DocView view, doc::CommitBuilder& b) {
    for (const std::uint32_t scope : {3u, 5u})
      block(view, *UnlockedScope::of(view.doc, Scope::of_block(doc::BlockId{scope})), doc::BlockId{10}, box, b);
    // A dangling link names the new id: the new block would close a loop.
    block(view, *UnlockedScope::of(view.doc, Scope::of_block(doc::BlockId{6})), doc::BlockId{7}, box, b);
    // Block 2 names an absent parent; its first port needs no growth.
    port(view, *UnlockedScope::of(view.doc, Scope::of_block(doc::BlockId{2})), doc::PinId{10}, box, b);
  });
  ASSERT_EQ(ops.size(), 1u);
  ASSERT_TRUE(folded(session.fold(ops)));
  // The next port takes 0 East; the one after needs slot 1, for which the
  // 4-cell block would have to grow.
  const auto proof = *UnlockedScope::of(session.document(), Scope::of_block(doc::BlockId{2}));
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) { port(view, proof, doc::PinId{11}, box, b); })));
  EXPECT_TRUE(session.push([&](auto view, auto& b) { port(view, proof, doc::PinId{12}, box, b); }).empty());
  // Elsewhere the same stamps land.
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) {
    block(view, *UnlockedScope::of(view.doc, Scope::of_block(doc::BlockId{6})), doc::BlockId{10}, box, b);
  })));
}

}  // namespace
}  // namespace quernel::editor::edit
