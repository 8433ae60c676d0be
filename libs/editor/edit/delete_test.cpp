/*
 * Tests of deletion. selection runs through a Session on the nested fixture or a small DocBuilder
 * document, and its ops are read back as narration text in push order. The cases fix what a target
 * takes with it (block subtrees, wires on deleted pins, labels of deleted wires), what it leaves,
 * the order of the removes, the lock rule for pins and the clearing of the title top. Others check
 * that the walks end on looping parent links and on a block numbered 0. BlockDepths, debug_text
 * and Closure are also checked on their own.
 */
#include "editor/edit/delete.h"

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "doc/walks.h"
#include "editor/edit/block_depth.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::nested;
using editor::testing::Session;

using Narration = std::vector<std::string>;

// The targets are moved into the lambda, so the builder callback still owns them when the Session
// runs it.
auto select(std::vector<Target> targets) {
  return [targets = std::move(targets)](doc::DocView view, doc::CommitBuilder& b) { selection(view, targets, b); };
}

TEST(Selection, TakesTheSubtreeAndEveryWireLandingOnItInOwnerOrder) {
  Session session(nested().build());
  // Block 2's closure, traced from the narration: pins 10 and 11, text 14, area 15, image 9, the
  // wires 12, 13 and 38 landing on its pins, and their labels 21, 22 and 39.
  const auto ops = session.apply(select({doc::BlockId{2}}));
  ASSERT_TRUE(folded(ops));
  // Kinds appear in push_deletes order, and within each kind ids ascend.
  EXPECT_EQ(narrate(*ops), (Narration{"route-label x21 delete", "route-label x22 delete", "route-label x39 delete",
                                      "route r12 delete", "route r13 delete", "route r38 delete", "pin p10 delete",
                                      "pin p11 delete", "text t14 delete", "area a15 delete", "image i9 delete",
                                      "block b2 delete"}));
  const doc::Document& after = session.document();
  // Pin 3, route 5 and label 20 lie outside block 2 and stay.
  EXPECT_TRUE(after.pin(doc::PinId{3}) && after.route(doc::RouteId{5}) && after.route_label(doc::RouteLabelId{20}));
  EXPECT_TRUE(after.block(doc::BlockId{1}) && after.block(doc::BlockId{30}) && after.pin(doc::PinId{31}));
}

TEST(Selection, PushesNothingForWhatIsAbsentOrAlreadyGone) {
  Session session(nested().build());
  const std::vector<Target> absent = {doc::BlockId{99}, doc::PinId{99},  doc::RouteId{99},
                                      doc::TextId{99},  doc::AreaId{99}, doc::ImageId{99}};
  // One absent id of each kind; none gets past the roots step.
  EXPECT_TRUE(session.push(select(absent)).empty());
  EXPECT_TRUE(session.push(select({doc::BlockId{0}})).empty());  // the root is no target

  ASSERT_TRUE(folded(session.apply(select({doc::BlockId{2}}))));
  const std::vector<Target> former = {doc::BlockId{2}, doc::PinId{10},  doc::RouteId{12},
                                      doc::TextId{14}, doc::AreaId{15}, doc::ImageId{9}};
  // Naming block 2's former members again pushes nothing, so a repeated delete adds no op that
  // would fail to fold.
  EXPECT_TRUE(session.push(select(former)).empty());
}

TEST(Selection, DeletesOnlyTheNamedMembersOfABlock) {
  Session session(nested().build());
  const auto ops = session.apply([](doc::DocView view, doc::CommitBuilder& b) {
    // Three separate selections go into one builder. Each builds its own closure, so block 2 and
    // its wires stay.
    selection(view, std::vector<Target>{doc::TextId{14}}, b);
    selection(view, std::vector<Target>{doc::AreaId{15}}, b);
    selection(view, std::vector<Target>{doc::ImageId{9}}, b);
  });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (Narration{"text t14 delete", "area a15 delete", "image i9 delete"}));
  EXPECT_TRUE(session.document().block(doc::BlockId{2}) && session.document().route(doc::RouteId{12}) &&
              session.document().route_label(doc::RouteLabelId{21}));
}

TEST(Selection, DeletesChildrenBeforeParentsDeepestFirst) {
  // Block 1 at the root holds 7 and 3, and 7 holds 5. Block 8 is a separate root block holding
  // text 1 and pin 1.
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 40, 40))
                      .block(7, 1, cells(1, 1, 30, 30))
                      .block(3, 1, cells(1, 1, 4, 4))
                      .block(5, 7, cells(2, 2, 4, 4))
                      .block(8, 0, cells(50, 0, 8, 16))
                      .text(1, 8)
                      .pin(1, 8, {})
                      .build());
  const auto ops = session.apply(select({doc::BlockId{1}, doc::TextId{1}}));
  ASSERT_TRUE(folded(ops));
  // Depths: b5 is 2, b7 and b3 are 1, b1 is 0. Within depth 1 the higher id goes first, so b7
  // comes before b3. Text 1 is named directly and goes alone; its block 8 and pin 1 stay.
  EXPECT_EQ(narrate(*ops), (Narration{"text t1 delete", "block b5 delete", "block b7 delete", "block b3 delete",
                                      "block b1 delete"}));
  EXPECT_TRUE(session.document().block(doc::BlockId{8}) && session.document().pin(doc::PinId{1}));
}

TEST(Selection, OverlappingTargetsAddNothingToTheirBlock) {
  Session session(nested().build());
  const auto alone = session.push(select({doc::BlockId{1}}));
  const auto overlapping = session.push(
      select({doc::PinId{10}, doc::BlockId{2}, doc::BlockId{1}, doc::TextId{14}, doc::RouteId{5}, doc::BlockId{1}}));
  EXPECT_EQ(overlapping, alone);
  ASSERT_TRUE(folded(session.fold(alone)));
  // Block 30 keeps everything but its wire that landed on a deleted pin.
  EXPECT_TRUE(session.document().pin(doc::PinId{31}));
  EXPECT_FALSE(session.document().route(doc::RouteId{38}));
  EXPECT_FALSE(session.document().route_label(doc::RouteLabelId{39}));
}

TEST(Selection, APinTakesEveryWireLandingOnItWhereverItIsDrawn) {
  Session session(nested().build());
  // Pin 10 takes wires 12, 13 and 38 with their labels, but nothing else of block 2.
  const auto ops = session.apply(select({doc::PinId{10}}));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (Narration{"route-label x21 delete", "route-label x22 delete", "route-label x39 delete",
                                      "route r12 delete", "route r13 delete", "route r38 delete", "pin p10 delete"}));
  const doc::Document& after = session.document();
  EXPECT_TRUE(after.block(doc::BlockId{2}) && after.pin(doc::PinId{11}) && after.text(doc::TextId{14}));
  EXPECT_TRUE(after.route(doc::RouteId{5}) && after.route_label(doc::RouteLabelId{20}));
}

TEST(Selection, AWireTakesItsLabelsAndLeavesItsEnds) {
  Session session(nested().build());
  // Wire 13 takes only its label 22; pins 3 and 10 at its ends remain.
  const auto ops = session.apply(select({doc::RouteId{13}}));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (Narration{"route-label x22 delete", "route r13 delete"}));
  EXPECT_TRUE(session.document().pin(doc::PinId{3}) && session.document().pin(doc::PinId{10}));
}

TEST(Selection, ALockKeepsAPinButNotItsBlock) {
  DocBuilder builder = nested();
  // Block 2 is rebuilt as locked, with the same id and parent.
  builder.locked_block(2, 1, cells(2, 2, 8, 16));
  Session session(builder.build());
  // Both pins belong to the locked block, so material_targets drops them and nothing is pushed.
  EXPECT_TRUE(session.push(select({doc::PinId{10}, doc::PinId{11}})).empty());

  // Pin 3 of the unlocked block goes with its wires; locked pin 10 stays,
  // and so do the wires landing only on it.
  const auto mixed = session.push(select({doc::PinId{3}, doc::PinId{10}}));
  EXPECT_EQ(narrate(mixed), (Narration{"route-label x20 delete", "route-label x22 delete", "route r5 delete",
                                       "route r13 delete", "pin p3 delete"}));
  // Only pins are filtered: the absent block 77 passes through, and Closure::of drops it later.
  EXPECT_EQ(material_targets(session.document(), std::vector<Target>{doc::PinId{3}, doc::PinId{10}, doc::BlockId{77}}),
            (std::vector<Target>{doc::PinId{3}, doc::BlockId{77}}));

  // Naming the locked block itself deletes it, and its pins go with the subtree.
  const auto whole = session.apply(select({doc::BlockId{2}}));
  ASSERT_TRUE(folded(whole));
  EXPECT_FALSE(session.document().pin(doc::PinId{10}));
  EXPECT_FALSE(session.document().pin(doc::PinId{11}));
}

// Deleting the top block used to leave the title block naming nothing, and
// every later document op-code failed to fold on it.
TEST(Selection, ClearsTheTopWhenTheTopBlockGoes) {
  // Block 1 is the top and a child of block 2, so naming either one puts block 1 in the closure.
  for (const std::uint32_t target : {1u, 2u}) {  // the top itself, or a block holding it
    Session session(DocBuilder()
                        .block(2, 0, cells(0, 0, 40, 40))
                        .block(1, 2, cells(1, 1, 8, 16))
                        .block(3, 0, cells(50, 0, 8, 4))
                        .top(1)
                        .build());
    const auto ops = session.apply(select({doc::BlockId{target}}));
    ASSERT_TRUE(folded(ops));
    EXPECT_EQ(narrate(*ops).back(), "document update");
    // The clear comes after every remove.
    EXPECT_EQ(ops->back(), doc::op::title_top(doc::ROOT));
    EXPECT_EQ(session.document().content().title_block.top, doc::ROOT);
    // A later document op-code must still fold on the result.
    EXPECT_TRUE(folded(session.fold({doc::op::title_name("renamed")})));
  }
  // Other blocks leave the top alone.
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 4)).block(3, 1, cells(1, 1, 2, 4)).top(1).build());
  // Block 3 is a child of the top, not the top itself.
  const auto ops = session.apply(select({doc::BlockId{3}}));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (Narration{"block b3 delete"}));
  EXPECT_EQ(session.document().content().title_block.top, doc::BlockId{1});
}

// A file may hold parent links that loop; the walks over them must end.
TEST(Selection, EndsOnCyclesOfParentLinks) {
  // Parents: blocks 1 and 2 point at each other, 3 at itself, and 4 at 2; pin 1 sits in block 4.
  Session session(DocBuilder()
                      .block(1, 2, cells(0, 0, 8, 4))
                      .block(2, 1, cells(0, 0, 8, 4))
                      .block(3, 3, cells(0, 0, 8, 4))  // its own parent
                      .block(4, 2, cells(0, 0, 8, 4))
                      .pin(1, 4, {})
                      .build());
  const auto ops = session.apply(select({doc::BlockId{1}, doc::BlockId{3}}));
  ASSERT_TRUE(folded(ops));
  // From block 1 the walk reaches 2, and through it 4 with pin 1; block 3 loops on itself. Blocks
  // 1 to 4 and pin 1 make five removes, each pushed once.
  EXPECT_EQ(ops->size(), 5u);
  EXPECT_TRUE(session.document().content().blocks.empty());
}

TEST(Selection, ABlockNumberedZeroGoesWithoutTheRootsMembers) {
  // Block 0 is a child of block 5. Pin 1 and text 1 are filed under 0, which is the root's key.
  Session session(DocBuilder()
                      .block(5, 0, cells(0, 0, 8, 4))
                      .block(0, 5, cells(1, 1, 2, 4))
                      .block(6, 0, cells(20, 0, 8, 4))
                      .pin(1, 0, {})
                      .text(1, 0)
                      .build());
  const auto ops = session.apply(select({doc::BlockId{5}}));
  ASSERT_TRUE(folded(ops));
  // b0 is deeper than b5, so it goes first. Pin 1 and text 1 stay with the root.
  EXPECT_EQ(narrate(*ops), (Narration{"block b0 delete", "block b5 delete"}));
  EXPECT_TRUE(session.document().block(doc::BlockId{6}) && session.document().pin(doc::PinId{1}) &&
              session.document().text(doc::TextId{1}));
}

TEST(BlockDepths, CountParentLinksAndEndOnEveryShapeOfFile) {
  const doc::Document document = DocBuilder()
                                     .block(1, 0, {})
                                     .block(2, 1, {})
                                     .block(3, 2, {})
                                     .block(4, 99, {})  // parent absent
                                     .block(5, 6, {})   // tail into the cycle 6 -> 7 -> 8 -> 6
                                     .block(6, 7, {})
                                     .block(7, 8, {})
                                     .block(8, 6, {})
                                     .block(9, 9, {})  // its own parent
                                     .block(10, 5, {})
                                     .build();
  // Remembered answers agree with a fresh walk, in whatever order asked.
  for (const std::vector<std::uint32_t>& order : {std::vector<std::uint32_t>{3, 10, 7, 1, 5, 9, 4, 8, 6, 2},
                                                 std::vector<std::uint32_t>{6, 8, 2, 10, 5, 4, 9, 1, 7, 3}}) {
    // A fresh BlockDepths for each order, so answers remembered from one order cannot feed the
    // other.
    BlockDepths depths(document);
    for (const std::uint32_t id : order) {
      const doc::BlockId block{id};
      // Checked against a full parent chain, less the block itself.
      EXPECT_EQ(depths.of(block), doc::parent_chain(document, block).size() - 1) << "b" << id;
    }
  }
  // 3 → 2 → 1 → root: two links.
  EXPECT_EQ(block_depth(document, doc::BlockId{3}), 2u);
  // Parent 99 is absent, so the walk stops at once.
  EXPECT_EQ(block_depth(document, doc::BlockId{4}), 0u);
  // A block the document lacks also gets depth 0.
  EXPECT_EQ(block_depth(document, doc::BlockId{42}), 0u);
}

TEST(Target, DiagnosticTexts) {
  EXPECT_EQ(debug_text(Target{doc::BlockId{7}}), "Block(b7)");
  EXPECT_EQ(debug_text(Target{doc::PinId{1}}), "Pin(p1)");
  EXPECT_EQ(debug_text(Target{doc::TextId{2}}), "Text(t2)");
  EXPECT_EQ(debug_text(Target{doc::AreaId{3}}), "Area(a3)");
  EXPECT_EQ(debug_text(Target{doc::ImageId{4}}), "Image(i4)");
  EXPECT_EQ(debug_text(Target{doc::RouteId{5}}), "Route(r5)");
}

TEST(Closure, ListsEachKindInItsOrder) {
  Session session(nested().build());
  const Closure closure = Closure::of(session.view(), std::vector<Target>{doc::BlockId{1}});
  // Block 1 is at depth 0 and block 2 at depth 1.
  EXPECT_EQ(closure.blocks, (std::vector<doc::BlockId>{doc::BlockId{1}, doc::BlockId{2}}));
  // Each list ascends with no repeats; pin 3 and route 5 come from block 1's own members.
  EXPECT_EQ(closure.pins, (std::vector<doc::PinId>{doc::PinId{3}, doc::PinId{4}, doc::PinId{10}, doc::PinId{11}}));
  EXPECT_EQ(closure.routes, (std::vector<doc::RouteId>{doc::RouteId{5}, doc::RouteId{12}, doc::RouteId{13},
                                                       doc::RouteId{38}}));
  EXPECT_EQ(closure.route_labels, (std::vector<doc::RouteLabelId>{doc::RouteLabelId{20}, doc::RouteLabelId{21},
                                                                  doc::RouteLabelId{22}, doc::RouteLabelId{39}}));
  EXPECT_FALSE(closure.clears_top);
  // No targets give an empty closure.
  EXPECT_TRUE(Closure::of(session.view(), {}).empty());
}

}  // namespace
}  // namespace quernel::editor::edit
