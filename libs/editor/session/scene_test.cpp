/*
 * Tests the editing session: making one from op-codes, folding op-codes with apply, sealing what a
 * gesture authored with narrations, lowering a document into a session, and the sample scenes and
 * op-code builders other session tests use. Each refusal is checked for its error text and for the
 * document stamp it leaves unchanged.
 */
#include "editor/session/scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::session {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::editing;
using Lines = std::vector<std::string>;

const geom::Rect BOX{{0.0f, 0.0f}, {40.0f, 40.0f}};

// A session from no op-codes holds the default document at revision 1, opens at the root, is
// editable, and starts with an idle, automatically titled "Edit" gesture.
TEST(EditingSession, MadeFromOpCodes) {
  const auto empty = Scene::make({});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->document.rev().value, 1u);
  EXPECT_EQ(empty->document, doc::Document());
  EXPECT_TRUE(empty->scopes.is_root());
  EXPECT_TRUE(empty->last_ops.empty());
  EXPECT_FALSE(empty->read_only);
  EXPECT_FALSE(empty->gesture.read_only);
  EXPECT_EQ(empty->gesture.title, edit::describe::Label{edit::describe::Label::Automatic{"Edit"}});
  // The index has no stamp yet because making the session does not view a document with it.
  EXPECT_FALSE(empty->index.stamp);

  const auto one = Scene::make({block_in(doc::BlockId{1}, std::nullopt, BOX)});
  ASSERT_TRUE(one);
  EXPECT_NE(one->document.block(doc::BlockId{1}), nullptr);

  // Op-codes a caller hands in may not fold: the refusal comes back.
  const auto dangling = Scene::make({block_in(doc::BlockId{1}, doc::BlockId{9}, BOX)});
  ASSERT_FALSE(dangling);
  EXPECT_EQ(doc::display_text(dangling.error()), "Block b1 parent b9 is not a block in the document");
}

// apply folds op-codes without a gesture: the revision goes from 1 to 2.
TEST(EditingSession, ApplyFoldsStraightIntoTheDocument) {
  Scene scene = *Scene::make({block_in(doc::BlockId{1}, std::nullopt, BOX)});
  scene.last_ops = {doc::op::remove(doc::BlockId{1})};
  // The preset count shows that apply leaves the gesture's allocator alone: it stays 4 although b2
  // was created.
  scene.gesture.allocator.blocks = 4;

  ASSERT_TRUE(scene.apply({block_in(doc::BlockId{2}, std::nullopt, {{90.0f, 0.0f}, {130.0f, 40.0f}})}));
  EXPECT_NE(scene.document.block(doc::BlockId{2}), nullptr);
  EXPECT_EQ(scene.document.rev().value, 2u);
  EXPECT_EQ(scene.last_ops.size(), 1u);
  EXPECT_EQ(scene.gesture.allocator.blocks, 4u);

  // A refused fold leaves the document and its stamp.
  const doc::DocStamp stamp = scene.document.stamp();
  const auto refused = scene.apply({doc::op::remove(doc::BlockId{7})});
  ASSERT_FALSE(refused);
  EXPECT_EQ(doc::display_text(refused.error()), "invalid block id b7");
  EXPECT_EQ(scene.document.stamp(), stamp);

  // A later gesture reads the applied document.
  const bool seen = editing(scene, [](widget::Drawing& d) { return d.block(doc::BlockId{2}) != nullptr; });
  EXPECT_TRUE(seen);
}

// seal_narrated folds the op-codes collected in the gesture's builder and answers one narration
// line for each record created. The builder is emptied whether the fold succeeds or is refused.
TEST(EditingSession, SealNarratedFoldsWhatTheGestureAuthored) {
  Scene scene = *Scene::make({});
  scene.last_ops = {doc::op::remove(doc::BlockId{1})};
  editing(scene, [](widget::Drawing& d) {
    d.add_block({0.0f, 0.0f}, {40.0f, 40.0f});
    d.add_text_box({100.0f, 100.0f});
  });
  const auto lines = scene.seal_narrated();
  ASSERT_TRUE(lines);
  // b1 and t1 are the first ids of their kinds that the gesture allocated.
  EXPECT_EQ(*lines, (Lines{"block b1 create", "text t1 create"}));
  EXPECT_NE(scene.document.block(doc::BlockId{1}), nullptr);
  EXPECT_NE(scene.document.text(doc::TextId{1}), nullptr);
  EXPECT_EQ(scene.last_ops.size(), 1u);
  EXPECT_TRUE(scene.gesture.builder.ops.empty());

  // Nothing authored: no narrations, the document keeps its stamp.
  const doc::DocStamp stamp = scene.document.stamp();
  EXPECT_EQ(scene.seal_narrated(), Lines{});
  EXPECT_EQ(scene.document.stamp(), stamp);

  // A gesture whose op-codes do not fold hands back the refusal.
  scene.gesture.builder.push(doc::op::remove(doc::TextId{9}));
  const auto refused = scene.seal_narrated();
  ASSERT_FALSE(refused);
  EXPECT_EQ(doc::display_text(refused.error()), "invalid text id t9");
  EXPECT_EQ(scene.document.stamp(), stamp);
  EXPECT_TRUE(scene.gesture.builder.ops.empty());
}

// lowered_scene keeps the document's content but gives it a new stamp. It opens inside the
// document's top block when one is set, and at the root otherwise.
TEST(LoweredScene, KeepsTheDocumentAndOpensAtItsTop) {
  const doc::Document with_top = DocBuilder()
                                     .block(5, 0, cells(0, 0, 4, 4), "Top")
                                     .block(6, 5, cells(1, 1, 2, 4))
                                     .pin(2, 5, {doc::PinSide::East, 0})
                                     .top(5)
                                     .build();
  const auto lowered = lowered_scene(with_top);
  ASSERT_TRUE(lowered);
  EXPECT_EQ(lowered->document, with_top);
  // Documents compare equal here although their stamps differ, so equality looks only at the
  // content.
  EXPECT_NE(lowered->document.stamp(), with_top.stamp());
  EXPECT_EQ(lowered->scopes, BlockPath({doc::BlockId{5}}));

  const auto at_root = lowered_scene(DocBuilder().block(5, 0, cells(0, 0, 4, 4)).build());
  ASSERT_TRUE(at_root);
  EXPECT_TRUE(at_root->scopes.is_root());
  const auto nothing = lowered_scene(doc::Document());
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->document, doc::Document());

  // A file whose links dangle does not fold into a session.
  const auto dangling = lowered_scene(DocBuilder().pin(2, 9, {doc::PinSide::East, 0}).build());
  ASSERT_FALSE(dangling);
  EXPECT_EQ(doc::display_text(dangling.error()), "Pin p2 owner b9 is not a block in the document");
}

// In the shared sample, two blocks 3 cells wide start at columns 0 and 8. Pins on the first
// block's East edge and the second block's West edge face each other, and one wire joins them
// through a single waypoint.
TEST(SampleScenes, TwoBlocksWithARoutedWaypoint) {
  const Scene scene = two_blocks_with_a_routed_waypoint();
  const doc::Document& d = scene.document;
  EXPECT_EQ(d.content().blocks.size(), 2u);
  EXPECT_EQ(d.content().pins.size(), 2u);
  EXPECT_EQ(d.content().routes.size(), 1u);
  EXPECT_EQ(d.block(doc::BlockId{1})->rect, cells(0, 0, 3, 4));
  EXPECT_EQ(d.block(doc::BlockId{2})->rect, cells(8, 0, 3, 4));
  EXPECT_EQ(d.pin(doc::PinId{3})->slot, (doc::PinSlot{doc::PinSide::East, 0}));
  EXPECT_EQ(d.pin(doc::PinId{4})->slot, (doc::PinSlot{doc::PinSide::West, 0}));
  const doc::Route& wire = *d.route(doc::RouteId{5});
  EXPECT_EQ(wire.from, doc::PinId{3});
  EXPECT_EQ(wire.to, doc::PinId{4});
  EXPECT_EQ(wire.waypoints, (std::vector<doc::Waypoint>{{{20, 4}, false}}));
}

// block_in turns a pixel rectangle into grid cells. In every case here it titles the block "c" on
// its bottom side.
TEST(SampleScenes, OpCodeBuilders) {
  struct Case {
    float height;
    std::uint32_t cells;
  };
  // The x range 15 to 60 px becomes column 1, three cells wide. Heights of 0 and 40 px both give 4
  // cells, 100 px gives 7, and 150 px gives 10.
  for (const Case c : {Case{150.0f, 10}, Case{40.0f, 4}, Case{0.0f, 4}, Case{100.0f, 7}}) {
    const doc::OpCodes op = block_in(doc::BlockId{1}, doc::BlockId{3}, {{15.0f, 0.0f}, {60.0f, c.height}});
    const auto& create = std::get<doc::OpCodes::Block>(op.op);
    const doc::Block& block = *std::get<doc::OpCodes::Block::Crud::Create>(create.crud.action).record;
    EXPECT_EQ(block.rect, cells(1, 0, 3, c.cells)) << c.height;
    EXPECT_EQ(block.parent, doc::BlockId{3});
    EXPECT_EQ(block.title.name, "c");
    EXPECT_EQ(block.title.side, doc::LabelSide::Bottom);
  }

  // The icon and the image box the same "<svg/>" picture the asset files.
  Scene scene = *Scene::make({asset(), block_in(doc::BlockId{1}, std::nullopt, BOX),
                              icon(doc::BlockId{1}, {{8.0f, 8.0f}, {32.0f, 32.0f}}),
                              image(doc::ImageId{2}, doc::BlockId{1}, {{0.5f, 1.0f}, {40.0f, 41.0f}})});
  // Placed rectangles keep the pixel value times 1 << 24. The 8-to-32 px icon box therefore stores
  // an origin of 8 << 24 and a size of 24 << 24.
  const doc::Icon& placed = scene.document.block(doc::BlockId{1})->icon;
  ASSERT_NE(scene.document.asset(placed.asset), nullptr);
  EXPECT_EQ(placed.rect, (doc::ScreenRect{{doc::FracVal{8 << 24}, doc::FracVal{8 << 24}},
                                          {doc::FracVal{24 << 24}, doc::FracVal{24 << 24}}}));
  const doc::Image& picture = *scene.document.image(doc::ImageId{2});
  EXPECT_EQ(picture.asset, placed.asset);
  EXPECT_EQ(picture.owner, doc::BlockId{1});
  // x = 0.5 px is stored as 1 << 23, half of 1 << 24, and the width 40 − 0.5 = 39.5 px is stored
  // as 79 << 23.
  EXPECT_EQ(picture.rect.top_left.x, doc::FracVal{1 << 23});
  EXPECT_EQ(picture.rect.size.w.raw, std::int64_t{79} << 23);
}

}  // namespace
}  // namespace quernel::editor::session
