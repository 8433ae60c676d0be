#include "editor/edit/move_conflicts.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "editor/edit/cell_snap.h"
#include "editor/testing/doc_print.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::Session;
using shape::ShapeId;

constexpr ShapeId first = ShapeId::rect(doc::BlockId{1});
constexpr ShapeId second = ShapeId::rect(doc::BlockId{2});

// Two sibling blocks 8 x 16 cells at the root; the second at x = second_x.
Session siblings(std::int32_t second_x) {
  return Session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).block(2, 0, cells(second_x, 0, 8, 16)).build());
}

std::vector<doc::GridRect> conflicts(Session& session, std::vector<ShapeId> shapes, Moving moving, float dx,
                                     float dy) {
  return move_conflicts(session.view(), shapes, moving, dx, dy);
}

TEST(CellSnap, SnapsBothAxes) {
  EXPECT_EQ(snap_delta(7.5f, -22.5f), (doc::GridVec{1, -2}));
}

TEST(MoveConflicts, AloneDragMeetsTheSiblingItLandsOn) {
  Session session = siblings(20);
  const auto hit = conflicts(session, {first}, Moving::Alone, 300.0f, 0.0f);
  ASSERT_EQ(hit.size(), 1u);
  // The shared cells: inside both blocks, never larger than the mover.
  EXPECT_EQ(hit[0], cells(20, 0, 8, 16));
  EXPECT_TRUE(conflicts(session, {first}, Moving::Alone, 0.0f, 600.0f).empty());
  EXPECT_TRUE(conflicts(session, {first}, Moving::Group, 0.0f, 600.0f).empty());
  // A partial overlap is the intersection, not either block.
  EXPECT_EQ(conflicts(session, {first}, Moving::Alone, 210.0f, 30.0f),
            (std::vector<doc::GridRect>{cells(20, 2, 2, 14)}));
  // 7.5 px snaps to a whole cell in the test as in the move: touching is no
  // overlap, one cell further is.
  Session touching = siblings(9);
  EXPECT_TRUE(conflicts(touching, {first}, Moving::Alone, 7.4f, 0.0f).empty());
  EXPECT_EQ(conflicts(touching, {first}, Moving::Alone, 22.5f, 0.0f),
            (std::vector<doc::GridRect>{cells(9, 0, 1, 16)}));
}

TEST(MoveConflicts, AStandingOverlapRefusesADragAloneButNotAGroup) {
  Session session = siblings(4);
  EXPECT_TRUE(conflicts(session, {first, second}, Moving::Group, 0.0f, 600.0f).empty());
  EXPECT_FALSE(conflicts(session, {first}, Moving::Alone, -15.0f, 0.0f).empty());
  EXPECT_TRUE(conflicts(session, {first}, Moving::Group, -15.0f, 0.0f).empty());
  // Several shapes keep the group rule whatever the mode says.
  EXPECT_TRUE(conflicts(session, {first, second}, Moving::Alone, -15.0f, 0.0f).empty());
}

TEST(MoveConflicts, OneBlockedMemberRefusesTheGroup) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 8))
                      .block(2, 0, cells(0, 20, 8, 8))
                      .block(3, 0, cells(20, 0, 8, 8))
                      .text(1, 0)
                      .build());
  // Block 1 lands on block 3; block 2 and the text land in the clear.
  const auto hit =
      conflicts(session, {ShapeId::text(doc::TextId{1}), second, first}, Moving::Group, 300.0f, 0.0f);
  EXPECT_EQ(hit, (std::vector<doc::GridRect>{cells(20, 0, 8, 8)}));
}

TEST(MoveConflicts, OnlyBlocksAndPortBodiesTakePart) {
  doc::Block with_icon;
  with_icon.rect = cells(20, 0, 8, 8);
  with_icon.icon.asset.bytes[0] = 1;
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 8))
                      .put(doc::BlockId{2}, with_icon)
                      .text(1, 0)
                      .area(1, 0)
                      .image(1, 0)
                      .build());
  const ShapeId others[] = {ShapeId::text(doc::TextId{1}), ShapeId::area(doc::AreaId{1}),
                            ShapeId::image(doc::ImageId{1}), ShapeId::icon(doc::BlockId{2})};
  for (const ShapeId shape : others) {
    // Dragged onto block 1 alone: no conflict.
    EXPECT_TRUE(conflicts(session, {shape}, Moving::Alone, 30.0f, 30.0f).empty()) << debug_text(shape);
  }
  // The text, area and image stand over block 1 and do not obstruct it.
  EXPECT_TRUE(conflicts(session, {first}, Moving::Alone, 15.0f, 0.0f).empty());
  EXPECT_TRUE(conflicts(session, {}, Moving::Alone, 300.0f, 0.0f).empty());
  EXPECT_TRUE(conflicts(session, {ShapeId::rect(doc::BlockId{9}), ShapeId::port(doc::PinId{9})}, Moving::Group,
                        300.0f, 0.0f)
                  .empty());
  EXPECT_TRUE(conflicts(session, {ShapeId::rect(doc::BlockId{9})}, Moving::Alone, 300.0f, 0.0f).empty());
}

TEST(MoveConflicts, APortBodyMeetsOnlyTheShapesOfItsOwnScope) {
  // Inside block 1: child block 2 and the ports 1 and 2 of block 1. Block 3
  // stands at the root, over the same cells.
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 40, 40))
                      .block(2, 1, cells(10, 0, 8, 8))
                      .block(3, 0, cells(0, 10, 8, 8))
                      .pin(1, 1, {}, "", cells(0, 0, 4, 2))
                      .pin(2, 1, {}, "", cells(0, 20, 4, 2))
                      .build());
  const ShapeId port = ShapeId::port(doc::PinId{1});
  EXPECT_EQ(conflicts(session, {port}, Moving::Alone, 150.0f, 0.0f),
            (std::vector<doc::GridRect>{cells(10, 0, 4, 2)}));
  EXPECT_EQ(conflicts(session, {port}, Moving::Alone, 0.0f, 300.0f),
            (std::vector<doc::GridRect>{cells(0, 20, 4, 2)}));
  EXPECT_TRUE(conflicts(session, {port}, Moving::Alone, 0.0f, 150.0f).empty());
  EXPECT_TRUE(conflicts(session, {port}, Moving::Group, 0.0f, 150.0f).empty());
  // Both ports moving together do not obstruct each other.
  EXPECT_TRUE(conflicts(session, {port, ShapeId::port(doc::PinId{2})}, Moving::Group, 0.0f, 300.0f).empty());
  // A moving block does not take the port of the same number along.
  EXPECT_EQ(conflicts(session, {port, ShapeId::rect(doc::BlockId{2})}, Moving::Group, 0.0f, 300.0f),
            (std::vector<doc::GridRect>{cells(0, 20, 4, 2)}));
}

// The blocks where they stand, given flat for one scope, answer as the
// records do: random blocks in two scopes and random ports, random moves
// alone and in groups; blocks given for a scope no body stands in are not
// read.
TEST(MoveConflicts, StandingBlocksGivenAnswerAsTheRecords) {
  std::mt19937 rng(7);
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  for (int round = 0; round < 40; ++round) {
    DocBuilder built;
    built.block(1, 0, cells(0, 0, 200, 200));
    const std::uint32_t count = 2 + pick(30);
    for (std::uint32_t id = 2; id <= count; ++id)
      built.block(id, pick(3) == 0 ? 1 : 0, cells(static_cast<std::int32_t>(pick(60)), static_cast<std::int32_t>(pick(60)),
                                                   1 + static_cast<std::int32_t>(pick(12)), 1 + static_cast<std::int32_t>(pick(12))));
    for (std::uint32_t id = 1; id <= 4; ++id)
      built.pin(id, pick(2) == 0 ? 0 : 1, {}, "", cells(static_cast<std::int32_t>(pick(60)), static_cast<std::int32_t>(pick(60)), 4, 2));
    Session session(built.build());
    const doc::DocView view = session.view();
    for (const doc::BlockId scope : {doc::ROOT, doc::BlockId{1}}) {
      std::vector<StandingBlock> flat;
      for (const doc::BlockId child : view.index.scope(scope)->children) flat.push_back({child, view.doc.block(child)->rect});
      const StandingBlocks standing{scope, flat};
      const StandingBlocks elsewhere{doc::BlockId{999}, {}};
      for (int move = 0; move < 20; ++move) {
        std::vector<ShapeId> shapes;
        for (int k = 1 + static_cast<int>(pick(3)); k > 0; --k)
          shapes.push_back(pick(4) == 0 ? ShapeId::port(doc::PinId{1 + pick(4)}) : ShapeId::rect(doc::BlockId{1 + pick(count)}));
        const float dx = 15.0f * static_cast<float>(static_cast<int>(pick(21)) - 10);
        const float dy = 15.0f * static_cast<float>(static_cast<int>(pick(21)) - 10);
        for (const Moving moving : {Moving::Alone, Moving::Group}) {
          const auto want = move_conflicts(view, shapes, moving, dx, dy);
          EXPECT_EQ(move_conflicts(view, shapes, moving, dx, dy, standing), want) << "round " << round;
          EXPECT_EQ(move_conflicts(view, shapes, moving, dx, dy, elsewhere), want) << "round " << round;
        }
      }
    }
  }
}

TEST(StandingConflicts, EveryOverlappingPairInPairOrder) {
  EXPECT_TRUE(standing_conflicts({}).empty());
  const doc::GridRect one[] = {cells(0, 0, 4, 4)};
  EXPECT_TRUE(standing_conflicts(one).empty());
  const doc::GridRect touching[] = {cells(0, 0, 4, 4), cells(4, 0, 4, 4), cells(0, 4, 4, 4), cells(4, 4, 2, 2)};
  EXPECT_TRUE(standing_conflicts(touching).empty());
  const doc::GridRect three[] = {cells(0, 0, 4, 4), cells(2, 0, 4, 4), cells(1, 1, 4, 4)};
  EXPECT_EQ(standing_conflicts(three),
            (std::vector<doc::GridRect>{cells(2, 0, 2, 4), cells(1, 1, 3, 3), cells(2, 1, 3, 3)}));
}

}  // namespace
}  // namespace quernel::editor::edit
