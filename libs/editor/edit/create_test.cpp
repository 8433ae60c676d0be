/*
 * Tests for the creating stamps and their helpers: scope keys and the UnlockedScope proof, the
 * height ladder that settles a drawn block height, title numbering, and the block, area, text and
 * wire-label stamps. Each stamp test takes a proof or a route id and runs the stamp through a
 * Session. It then checks the entity the document now holds and that the index files it under its
 * owner. The CreatingStamps cases check that a stamp pushes no op when its proof has gone stale,
 * its id is taken or its box leaves the document extent, so whatever is gathered still folds.
 */
#include "editor/edit/create.h"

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
using editor::testing::Session;

// A box in pixels. The results below read it, at 15 pixels a cell, as cells(1, 2, 8, 5): 15/15 =
// 1, 30/15 = 2, (135 - 15)/15 = 8 wide and (105 - 30)/15 = 5 high.
const geom::Rect drawn_box{{15.0f, 30.0f}, {135.0f, 105.0f}};

// Takes the proof at the moment of the call. A missing proof is reported with the scope's text, so
// the failing case is named.
UnlockedScope proof_for(const doc::Document& document, Scope scope) {
  const auto proof = UnlockedScope::of(document, scope);
  EXPECT_TRUE(proof.has_value()) << debug_text(scope);
  return *proof;
}

TEST(Scope, KeysAndDiagnosticTexts) {
  // The root's wire id is doc::ROOT, and a block's wire id is its own id.
  EXPECT_EQ(Scope::root().wire_id(), doc::ROOT);
  EXPECT_EQ(Scope::of_block(doc::BlockId{7}).wire_id(), doc::BlockId{7});
  EXPECT_EQ(debug_text(Scope::root()), "Root");
  EXPECT_EQ(debug_text(Scope::of_block(doc::BlockId{7})), "Block(b7)");
  const doc::Document empty;
  // An empty document still hands out the root's proof, since the root needs no block of its own.
  EXPECT_EQ(debug_text(*UnlockedScope::of(empty, Scope::root())), "UnlockedScope(Root)");
}

TEST(UnlockedScope, HandedOutForTheRootAndUnlockedBlocksOnly) {
  const doc::Document document =
      DocBuilder().block(1, 0, cells(0, 0, 8, 16)).locked_block(2, 0, cells(10, 0, 8, 16)).build();
  EXPECT_TRUE(UnlockedScope::of(document, Scope::root()));
  EXPECT_TRUE(UnlockedScope::of(document, Scope::of_block(doc::BlockId{1})));
  // A locked block gets no proof, and neither does an id the document lacks (99).
  EXPECT_FALSE(UnlockedScope::of(document, Scope::of_block(doc::BlockId{2})));
  EXPECT_FALSE(UnlockedScope::of(document, Scope::of_block(doc::BlockId{99})));
  // 0 is the root's key: a block numbered 0 in a file owns nothing of its own.
  const doc::Document zero = DocBuilder().block(0, 0, cells(0, 0, 8, 16)).build();
  EXPECT_FALSE(UnlockedScope::of(zero, Scope::of_block(doc::ROOT)));
}

TEST(HeightLadder, SettlesOnTheNearestRungKeepingTheTopEdge) {
  struct Case {
    std::uint32_t drawn, settled;
  };
  // The rungs are the heights 4 + 3k: 4, 7, 10, 13, 16 and so on. A drawn height goes to the
  // nearest rung, and 0 to 3 lift to 4. For example, 5 is one above 4 and two below 7, so it
  // settles to 4, while 6 settles to 7. 1048575 rounds up to 1048576 = 4 + 3 * 349524. The x, y
  // and width (1, 2, 8) pass through, so the top edge stays put.
  for (const Case c : {Case{0, 4}, {1, 4}, {5, 4}, {6, 7}, {8, 7}, {9, 10}, {11, 10}, {16, 16}, {17, 16},
                       {1048575, 1048576}, {1048576, 1048576}}) {
    const doc::GridRect settled = settle_block_rect(cells(1, 2, 8, c.drawn));
    EXPECT_EQ(settled, cells(1, 2, 8, c.settled)) << "drawn " << c.drawn;
  }
  // The float rule equals the whole-number rule at every height the grid admits.
  for (std::uint32_t h = 0; h <= 1048576; ++h) {
    // round((h - 4) / 3) never meets a half for whole h.
    const std::uint32_t k = h < 4 ? 0 : (2 * h - 5) / 6;
    // ASSERT stops at the first mismatch instead of reporting the rest of the million heights.
    ASSERT_EQ(settle_height(h), 4 + 3 * k) << h;
  }
}

TEST(HeightLadder, EachRungOffersItsOwnSlot) {
  // A rung height yields its rung number k. Heights off the ladder, such as 0 and 6, offer no
  // slot.
  for (std::uint32_t k = 0; k <= 5; ++k) EXPECT_EQ(slot_capacity(4 + 3 * k), k);
  EXPECT_EQ(slot_capacity(0), 0u);
  EXPECT_EQ(slot_capacity(6), 0u);
}

TEST(BlockStamp, SnapsSettlesAndTitlesTheNewBlock) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 40, 40), "b1").build());
  const UnlockedScope inside = proof_for(session.document(), Scope::of_block(doc::BlockId{1}));
  // The drawn height of 5 cells lies nearer rung 4 than rung 7, so the block settles to cells(1,
  // 2, 8, 4).
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) { block(view, inside, doc::BlockId{2}, drawn_box, b); })));

  const doc::Block& made = *session.document().block(doc::BlockId{2});
  EXPECT_EQ(made.parent, doc::BlockId{1});
  EXPECT_EQ(made.rect, cells(1, 2, 8, 4));
  EXPECT_FALSE(made.locked);
  EXPECT_EQ(made.role, doc::Role::Accent0);
  EXPECT_TRUE(made.icon.is_none());
  // "Block 1" because the only other title, "b1", holds no number under the "Block " prefix.
  EXPECT_EQ(made.title, (doc::Label{"Block 1", doc::LabelSide::Bottom, {}, false}));
  EXPECT_EQ(made.type_label, (doc::Label{"", doc::LabelSide::Top, {}, false}));
  // The index must file the new block under its parent, not only hold it in the document.
  EXPECT_TRUE(session.view().index.scope(doc::BlockId{1})->children.contains(doc::BlockId{2}));

  // The root's proof lands at the root, whatever the user aimed at.
  const UnlockedScope root = proof_for(session.document(), Scope::root());
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) { block(view, root, doc::BlockId{3}, drawn_box, b); })));
  EXPECT_EQ(session.document().block(doc::BlockId{3})->parent, doc::ROOT);
  EXPECT_TRUE(session.view().index.scope(Scope::root().wire_id())->children.contains(doc::BlockId{3}));
}

TEST(BlockStamp, TitlesReuseTheLowestFreeNumber) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 4), "b1").build());
  const UnlockedScope root = proof_for(session.document(), Scope::root());
  // Each stamp takes the lowest number not yet held, because "b1" holds none.
  for (std::uint32_t id : {2u, 3u})
    ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) { block(view, root, doc::BlockId{id}, drawn_box, b); })));
  EXPECT_EQ(session.document().block(doc::BlockId{2})->title.name, "Block 1");
  EXPECT_EQ(session.document().block(doc::BlockId{3})->title.name, "Block 2");

  // Removing block 2 frees "Block 1", so the next free title goes back to it even though "Block 2"
  // is still held.
  ASSERT_TRUE(folded(session.fold({doc::op::remove(doc::BlockId{2})})));
  EXPECT_EQ(next_free_title(session.document(), "Block "), "Block 1");

  // Only the exact text holds a number.
  const doc::Document lookalikes =
      DocBuilder().block(1, 0, {}, "Block 01").block(2, 0, {}, "block 1").block(3, 0, {}, "Block 2").build();
  // "Block 01" and "block 1" hold no number and "Block 2" does, so 1 is still free.
  EXPECT_EQ(next_free_title(lookalikes, "Block "), "Block 1");
  const doc::Document full = DocBuilder().block(1, 0, {}, "Block 1").block(2, 0, {}, "Block 2").build();
  // With 1 and 2 held, the next free number is 3.
  EXPECT_EQ(next_free_title(full, "Block "), "Block 3");
}

TEST(AreaAndTextStamps, KeepTheDrawnHeightAndSnapTheClick) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 40, 40)).build());
  const UnlockedScope inside = proof_for(session.document(), Scope::of_block(doc::BlockId{1}));
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) {
    area(view, inside, doc::AreaId{4}, drawn_box, b);
    // The click (22.5, -7.5) is 1.5 and -0.5 cells, which round to 2 and -1.
    text_box(view, inside, doc::TextId{5}, geom::pos2(22.5f, -7.5f), b);
  })));

  const doc::Area& made_area = *session.document().area(doc::AreaId{4});
  EXPECT_EQ(made_area.owner, doc::BlockId{1});
  // The area keeps the drawn 5-cell height instead of settling it onto the ladder.
  EXPECT_EQ(made_area.rect, cells(1, 2, 8, 5));
  EXPECT_EQ(made_area.role, doc::Role::Accent0);
  EXPECT_EQ(made_area.title, (doc::Label{"Untitled", doc::LabelSide::Top, {}, false}));

  const doc::Text& made_text = *session.document().text(doc::TextId{5});
  EXPECT_EQ(made_text.owner, doc::BlockId{1});
  EXPECT_EQ(made_text.text, "");
  EXPECT_EQ(made_text.pos, (doc::GridPoint{2, -1}));  // halves round away from zero
  // A new text has no fixed width.
  EXPECT_EQ(made_text.width, std::nullopt);
  EXPECT_EQ(made_text.role, doc::Role::Accent0);
}

TEST(WireLabelStamp, LandsOnHeldWiresOnly) {
  Session session(DocBuilder()
                      .pin(1, 0, {doc::PinSide::West, 0})
                      .pin(2, 0, {doc::PinSide::West, 1})
                      .route(5, 0, 1, 2)
                      .route(6, 0, 1, 2)
                      .build());
  // The distance along the wire is given in pixels and stored as a FracVal.
  const doc::FracVal distance = doc::FracVal::from_pixels(37.5f);
  ASSERT_TRUE(folded(session.apply(
      [&](auto view, auto& b) { wire_label(view, doc::RouteId{5}, doc::RouteLabelId{1}, distance, b); })));
  EXPECT_EQ(*session.document().route_label(doc::RouteLabelId{1}),
            (doc::RouteLabel{doc::RouteId{5}, doc::FracVal{629145600}}));
  // The new label must also be filed under its route in the index.
  EXPECT_TRUE(session.view().index.route(doc::RouteId{5})->labels.contains(doc::RouteLabelId{1}));

  // Route 6 is now gone and route 77 never existed, so a label on either pushes nothing. push only
  // gathers ops; they are not folded into the session.
  ASSERT_TRUE(folded(session.fold({doc::op::remove(doc::RouteId{6})})));
  for (const std::uint32_t wire : {6u, 77u})
    EXPECT_TRUE(session.push([&](auto view, auto& b) {
                  wire_label(view, doc::RouteId{wire}, doc::RouteLabelId{2}, distance, b);
                }).empty())
        << wire;
}

// A proof is taken when the gesture starts; by the time the stamp runs its
// block may have gone or been locked. The stamp must then push nothing, or
// the sealed commit would not fold (or the lock would be broken).
TEST(CreatingStamps, PushNothingWhenTheProofNoLongerHolds) {
  // Both proofs are taken on `before`. The session then removes block 1 and locks block 2, so
  // neither proof holds any more.
  const doc::Document before = DocBuilder().block(1, 0, cells(0, 0, 40, 40)).block(2, 0, cells(50, 0, 40, 40)).build();
  const UnlockedScope in_one = proof_for(before, Scope::of_block(doc::BlockId{1}));
  const UnlockedScope in_two = proof_for(before, Scope::of_block(doc::BlockId{2}));

  Session session(before);
  ASSERT_TRUE(folded(session.fold(
      {doc::op::remove(doc::BlockId{1}), doc::op::update(doc::BlockId{2}, doc::BlockUpdate::Locked{true})})));
  // For each stale proof, all three stamps together must push no op.
  for (const UnlockedScope& stale : {in_one, in_two}) {
    const auto ops = session.push([&](auto view, auto& b) {
      block(view, stale, doc::BlockId{10}, drawn_box, b);
      area(view, stale, doc::AreaId{10}, drawn_box, b);
      text_box(view, stale, doc::TextId{10}, geom::pos2(1.0f, 1.0f), b);
    });
    EXPECT_TRUE(ops.empty()) << debug_text(stale);
  }
}

TEST(CreatingStamps, PushNothingForATakenId) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 4))
                      .area(1, 0)
                      .text(1, 0)
                      .pin(1, 0, {})
                      .route(1, 0, 1, 1)
                      .label(1, 1)
                      .build());
  // Every id 1 is already taken, including route label 1 on route 1, so none of the four stamps
  // pushes an op.
  const UnlockedScope root = proof_for(session.document(), Scope::root());
  const auto ops = session.push([&](auto view, auto& b) {
    block(view, root, doc::BlockId{1}, drawn_box, b);
    area(view, root, doc::AreaId{1}, drawn_box, b);
    text_box(view, root, doc::TextId{1}, geom::pos2(1.0f, 1.0f), b);
    wire_label(view, doc::RouteId{1}, doc::RouteLabelId{1}, {}, b);
  });
  EXPECT_TRUE(ops.empty());
}

TEST(CreatingStamps, PushNothingOutsideTheDocumentExtent) {
  Session session{doc::Document()};
  const UnlockedScope root = proof_for(session.document(), Scope::root());
  // `edge` is the coordinate at 1048576 cells of 15 pixels, and `beyond` is one cell past it.
  const float edge = 15.0f * 1048576.0f;
  const float beyond = 15.0f * 1048577.0f;
  // The text box lands where the box's corner does; block and area need
  // the whole rectangle inside.
  struct Case {
    const char* what;
    geom::Rect box;
    std::size_t ops;
  };
  // "at the edge" is a zero-wide box starting exactly on edge, and all three stamps accept it.
  // "wider than the extent" spans -edge to edge: its corner is inside, so only the text lands. The
  // 1e30 box checks that a coordinate far past 32 bits yields nothing.
  for (const Case c : {Case{"at the edge", {{edge, -edge}, {edge, -edge + 60.0f}}, 3},
                       {"right of the extent", {{beyond, 0.0f}, {beyond + 60.0f, 60.0f}}, 0},
                       {"above the extent", {{0.0f, -beyond - 60.0f}, {60.0f, -beyond}}, 0},
                       {"wider than the extent", {{-edge, 0.0f}, {edge, 60.0f}}, 1},
                       {"far beyond 32 bits", {{1e30f, 0.0f}, {2e30f, 60.0f}}, 0}}) {
    const auto ops = session.push([&](auto view, auto& b) {
      block(view, root, doc::BlockId{1}, c.box, b);
      area(view, root, doc::AreaId{1}, c.box, b);
      text_box(view, root, doc::TextId{1}, c.box.min, b);
    });
    EXPECT_EQ(ops.size(), c.ops) << c.what;
    // Only the fully accepted case is folded, into a fresh empty document, to show that its ops
    // hold together as a commit.
    if (c.ops == 3) {
      Session fresh{doc::Document()};
      EXPECT_TRUE(folded(fresh.fold(ops)));
    }
  }
}

}  // namespace
}  // namespace quernel::editor::edit
