/*
 * Tests cut and Snapshot::of, mostly on the nested fixture document. For cuts they check the
 * delete order and clipboard contents for a subtree, for a lone wire and for selections with
 * nothing to take. They also check clearing the top block and ending on a parent cycle. For
 * snapshots they check how assets are gathered once in hash order, how missing ids are skipped,
 * and which kinds make a snapshot non-empty.
 */
#include "editor/edit/clipboard_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using editor::testing::nested;
using editor::testing::Session;

using Narration = std::vector<std::string>;

constexpr store::DocumentNonce kNonce{123};

doc::Asset svg(std::string_view text) { return doc::Asset::svg(doc::SharedBytes::copy_of(text)); }

template <doc::EntityKind K>
std::vector<doc::Id<K>> ids_of(const Snapshot::Entries<K>& entries) {
  std::vector<doc::Id<K>> ids;
  for (const auto& entry : entries) ids.push_back(entry.first);
  return ids;
}

TEST(Cut, TakesTheSubtreeWithItsWiresAndDeletesItInOwnerOrder) {
  Session session(nested().build());
  // The document as it stood before the cut, kept so the snapshot records can be compared with it.
  const doc::Document before = session.document();
  std::optional<Clipboard> clipboard;
  const auto ops = session.apply([&](doc::DocView view, doc::CommitBuilder& b) {
    // Block 2 listed twice and reached through its parent, pin 10 through both.
    const std::vector<Target> targets = {doc::BlockId{2}, doc::BlockId{1}, doc::BlockId{2}, doc::PinId{10}};
    clipboard = cut(view, targets, kNonce, b);
  });
  ASSERT_TRUE(folded(ops));
  // Labels go first, then routes, pins, text, area and image, and blocks last with child 2 before
  // parent 1; each id appears once despite the repeated targets.
  EXPECT_EQ(narrate(*ops),
            (Narration{"route-label x20 delete", "route-label x21 delete", "route-label x22 delete",
                       "route-label x39 delete", "route r5 delete", "route r12 delete", "route r13 delete",
                       "route r38 delete", "pin p3 delete", "pin p4 delete", "pin p10 delete", "pin p11 delete",
                       "text t14 delete", "area a15 delete", "image i9 delete", "block b2 delete",
                       "block b1 delete"}));
  ASSERT_TRUE(clipboard);
  EXPECT_FALSE(clipboard->is_pins());
  EXPECT_EQ(clipboard->origin(), Origin(Origin::Cut{kNonce}));
  const Snapshot& s = clipboard->snapshot();
  // The snapshot lists blocks parent first, the reverse of the delete order.
  EXPECT_EQ(ids_of<doc::BlockKind>(s.blocks), (std::vector<doc::BlockId>{doc::BlockId{1}, doc::BlockId{2}}));
  EXPECT_EQ(ids_of<doc::PinKind>(s.pins),
            (std::vector<doc::PinId>{doc::PinId{3}, doc::PinId{4}, doc::PinId{10}, doc::PinId{11}}));
  EXPECT_EQ(ids_of<doc::RouteKind>(s.routes),
            (std::vector<doc::RouteId>{doc::RouteId{5}, doc::RouteId{12}, doc::RouteId{13}, doc::RouteId{38}}));
  EXPECT_EQ(ids_of<doc::RouteLabelKind>(s.labels),
            (std::vector<doc::RouteLabelId>{doc::RouteLabelId{20}, doc::RouteLabelId{21}, doc::RouteLabelId{22},
                                            doc::RouteLabelId{39}}));
  EXPECT_EQ(s.texts.size(), 1u);
  EXPECT_EQ(s.areas.size(), 1u);
  EXPECT_EQ(s.images.size(), 1u);
  // The records are the document's own, as they stood; wire 38's end pin 31 stays.
  for (const auto& [id, block] : s.blocks) EXPECT_EQ(block, *before.block(id));
  for (const auto& [id, route] : s.routes) EXPECT_EQ(route, *before.route(id));
  // Pin 31 is outside the cut subtree, so only the wire leaves.
  EXPECT_NE(session.document().pin(doc::PinId{31}), nullptr);
}

TEST(Cut, AWireAloneTakesItsLabelsButNotItsEnds) {
  Session session(nested().build());
  std::optional<Clipboard> clipboard;
  const auto ops = session.apply([&](doc::DocView view, doc::CommitBuilder& b) {
    const std::vector<Target> targets = {doc::RouteId{5}};
    clipboard = cut(view, targets, kNonce, b);
  });
  ASSERT_TRUE(folded(ops));
  // Only wire 5 and its label 20 are deleted; the wire's end pins are not part of the closure.
  EXPECT_EQ(narrate(*ops), (Narration{"route-label x20 delete", "route r5 delete"}));
  const Snapshot& s = clipboard->snapshot();
  EXPECT_EQ(ids_of<doc::RouteKind>(s.routes), (std::vector<doc::RouteId>{doc::RouteId{5}}));
  EXPECT_EQ(ids_of<doc::RouteLabelKind>(s.labels), (std::vector<doc::RouteLabelId>{doc::RouteLabelId{20}}));
  EXPECT_TRUE(s.pins.empty());
  // Both end pins of wire 5 are still in the document after the cut.
  EXPECT_TRUE(session.document().pin(doc::PinId{3}) && session.document().pin(doc::PinId{4}));
}

TEST(Cut, NothingToTakePushesNothingAndStillReturnsTheEnvelope) {
  DocBuilder builder = nested();
  builder.locked_block(40, 0, cells(50, 0, 8, 8)).pin(41, 40, {doc::PinSide::West, 0});
  Session session(builder.build());
  // Id 99 of every kind, none of which the document holds.
  const std::vector<std::vector<Target>> selections = {
      {doc::BlockId{99}, doc::PinId{99}, doc::RouteId{99}, doc::TextId{99}, doc::AreaId{99}, doc::ImageId{99}},
      {doc::PinId{41}},  // the pin of a locked block stays, and off the clipboard
      {},
  };
  for (const auto& targets : selections) {
    std::optional<Clipboard> clipboard;
    const auto ops = session.push([&](doc::DocView view, doc::CommitBuilder& b) {
      clipboard = cut(view, targets, kNonce, b);
    });
    EXPECT_TRUE(ops.empty());
    ASSERT_TRUE(clipboard);
    // Even an empty cut returns an envelope carrying Cut with the given nonce.
    EXPECT_EQ(*clipboard, Clipboard(Clipboard::V2{Snapshot{}, Origin::Cut{kNonce}}));
    EXPECT_TRUE(clipboard->snapshot().is_empty());
  }
}

TEST(Cut, CuttingTheTopBlockClearsTheTop) {
  // top(2) makes block 2 the title block's top before the cut.
  Session session(nested().top(2).build());
  const auto ops = session.apply([&](doc::DocView view, doc::CommitBuilder& b) {
    const std::vector<Target> targets = {doc::BlockId{2}};
    (void)cut(view, targets, kNonce, b);
  });
  ASSERT_TRUE(folded(ops));
  // The document update that clears the top follows the deletes.
  EXPECT_EQ(narrate(*ops).back(), "document update");
  EXPECT_TRUE(session.document().content().title_block.top.is_zero());
}

TEST(Cut, ReturnsOnAParentCycle) {
  // Blocks 1 and 2 name each other as parent; block 3 hangs off the cycle.
  Session session(DocBuilder()
                      .block(1, 2, cells(0, 0, 8, 8))
                      .block(2, 1, cells(10, 0, 8, 8))
                      .block(3, 1, cells(20, 0, 8, 8))
                      .pin(7, 2, {doc::PinSide::West, 0})
                      .build());
  std::optional<Clipboard> clipboard;
  const auto ops = session.push([&](doc::DocView view, doc::CommitBuilder& b) {
    const std::vector<Target> targets = {doc::BlockId{1}};
    clipboard = cut(view, targets, kNonce, b);
  });
  ASSERT_TRUE(clipboard);
  auto blocks = ids_of<doc::BlockKind>(clipboard->snapshot().blocks);
  // Sorted first, since this test does not fix the order in which a cycle is walked.
  std::ranges::sort(blocks);
  EXPECT_EQ(blocks, (std::vector<doc::BlockId>{doc::BlockId{1}, doc::BlockId{2}, doc::BlockId{3}}));
  EXPECT_EQ(ids_of<doc::PinKind>(clipboard->snapshot().pins), (std::vector<doc::PinId>{doc::PinId{7}}));
  // Four ops: one delete each for blocks 1, 2 and 3 and pin 7.
  EXPECT_EQ(ops.size(), 4u);
}

TEST(Snapshot, PayloadsComeOnceInHashOrderSharingTheirBytes) {
  const std::vector<doc::Asset> payloads = {svg("<svg id='a'/>"), svg("<svg id='b'/>"), svg("<svg id='c'/>"),
                                            svg("<svg id='unused'/>")};
  std::vector<doc::OpCodes> filing;
  // Each payload is filed under its own hash.
  for (const doc::Asset& asset : payloads) filing.push_back(doc::op::file_asset(asset.hash(), asset));
  doc::Block with_icon;
  with_icon.rect = cells(0, 0, 8, 8);
  // Blocks 1 and 2 share payload 0; image 5 shows it too, image 6 shows
  // payload 2; block 3 names a payload the document does not hold; payload
  // 1 is named by block 4 only, payload 3 by nothing.
  doc::Block b1 = with_icon, b2 = with_icon, b3 = with_icon, b4 = with_icon;
  b1.icon.asset = b2.icon.asset = payloads[0].hash();
  // A hash set by hand, which names no filed payload.
  b3.icon.asset.bytes.fill(0x11);
  b4.icon.asset = payloads[1].hash();
  doc::Image i5, i6;
  i5.asset = payloads[0].hash();
  i6.asset = payloads[2].hash();
  Session session(DocBuilder()
                      .put(doc::BlockId{1}, b1)
                      .put(doc::BlockId{2}, b2)
                      .put(doc::BlockId{3}, b3)
                      .put(doc::BlockId{4}, b4)
                      .put(doc::ImageId{5}, i5)
                      .put(doc::ImageId{6}, i6)
                      .build());
  // The payloads are filed before the snapshot is taken, so the document can resolve the hashes.
  ASSERT_TRUE(folded(session.fold(filing)));
  const std::vector<Target> targets = {doc::BlockId{1}, doc::BlockId{2}, doc::BlockId{3}, doc::ImageId{5},
                                       doc::ImageId{6}};
  const doc::DocView view = session.view();
  // Snapshot::of is called on a Closure directly, with no cut and no deletes.
  const Snapshot s = Snapshot::of(view.doc, Closure::of(view, targets));

  std::vector<doc::Asset> expected = {payloads[0], payloads[2]};
  // Payload 0 is named three times yet appears once; payloads 1 and 3 are not reached by the
  // targets.
  std::ranges::sort(expected, {}, [](const doc::Asset& a) { return a.hash(); });
  EXPECT_EQ(s.assets, expected);
  // Each snapshot asset shares its bytes with the asset the document holds under the same hash.
  for (const doc::Asset& asset : s.assets)
    EXPECT_TRUE(asset.bytes.shares_with(view.doc.asset(asset.hash())->bytes));
  EXPECT_EQ(s.blocks.size(), 3u);  // block 3 is carried all the same
}

TEST(Snapshot, SkipsWhatTheDocumentLacksAndKeepsTheClosureOrder) {
  Session session(nested().build());
  Closure closure;
  // Ids 50, 77 and 88 are not in the document and drop out; the rest keep the order given here,
  // not id order.
  closure.blocks = {doc::BlockId{2}, doc::BlockId{50}, doc::BlockId{1}};
  closure.pins = {doc::PinId{11}, doc::PinId{4}, doc::PinId{77}};
  closure.route_labels = {doc::RouteLabelId{22}, doc::RouteLabelId{88}};
  const Snapshot s = Snapshot::of(session.document(), closure);
  EXPECT_EQ(ids_of<doc::BlockKind>(s.blocks), (std::vector<doc::BlockId>{doc::BlockId{2}, doc::BlockId{1}}));
  EXPECT_EQ(ids_of<doc::PinKind>(s.pins), (std::vector<doc::PinId>{doc::PinId{11}, doc::PinId{4}}));
  EXPECT_EQ(ids_of<doc::RouteLabelKind>(s.labels), (std::vector<doc::RouteLabelId>{doc::RouteLabelId{22}}));
  // Kinds the closure leaves empty stay empty, and no asset is gathered.
  EXPECT_TRUE(s.routes.empty() && s.texts.empty() && s.areas.empty() && s.images.empty() && s.assets.empty());
}

TEST(Snapshot, OnlyEntitiesWithAShapeMakeItNonEmpty) {
  Snapshot s;
  // A route label and an asset on their own leave the snapshot empty.
  s.labels.emplace_back(doc::RouteLabelId{1}, doc::RouteLabel{});
  s.assets.push_back(svg("<svg/>"));
  EXPECT_TRUE(s.is_empty());
  // Each of the six kinds that have a shape makes it non-empty on its own.
  for (int kind = 0; kind < 6; ++kind) {
    Snapshot one = s;
    switch (kind) {
      case 0: one.blocks.emplace_back(); break;
      case 1: one.pins.emplace_back(); break;
      case 2: one.routes.emplace_back(); break;
      case 3: one.texts.emplace_back(); break;
      case 4: one.areas.emplace_back(); break;
      default: one.images.emplace_back(); break;
    }
    EXPECT_FALSE(one.is_empty()) << kind;
  }
}

}  // namespace
}  // namespace quernel::editor::edit
