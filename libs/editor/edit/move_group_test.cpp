#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/move.h"
#include "editor/testing/assertions.h"
#include "editor/testing/doc_print.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;
using shape::ShapeId;
using Corners = std::vector<doc::Waypoint>;

constexpr doc::BlockId b1{1};
constexpr doc::BlockId b2{2};
constexpr doc::RouteId between{1};
constexpr doc::RouteId to_port{2};
constexpr doc::RouteId from_b2{3};
constexpr doc::RouteId inside{4};

doc::Waypoint at(std::int32_t x, std::int32_t y, bool locked = false) { return {{x, y}, locked}; }

doc::ScreenRect px_rect(float x, float y, float w, float h) {
  return {{doc::FracVal::from_pixels(x), doc::FracVal::from_pixels(y)},
          {doc::FracVal::from_pixels(w), doc::FracVal::from_pixels(h)}};
}

// Blocks 1 and 2 side by side at the root, a root port 31 to their right and
// block 4 inside block 1. Wire 1 runs from block 1 to block 2, wire 2 from
// block 1 to the port, wire 3 from block 2 to the port, and wire 4, inside
// block 1, from block 1's port 12 to block 4.
DocBuilder wired() {
  DocBuilder builder;
  builder.block(1, 0, cells(0, 0, 8, 8))
      .block(2, 0, cells(20, 0, 8, 8))
      .block(4, 1, cells(16, 4, 8, 8))
      .pin(11, 1, {doc::PinSide::East, 0})
      .pin(12, 1, {doc::PinSide::West, 0}, "", cells(0, 4, 4, 2))
      .pin(21, 2, {doc::PinSide::West, 0})
      .pin(22, 2, {doc::PinSide::East, 0})
      .pin(31, 0, {doc::PinSide::East, 0}, "", cells(40, 0, 4, 2))
      .pin(41, 4, {doc::PinSide::West, 0})
      .route(1, 0, 11, 21, {at(9, 2), at(14, 2), at(14, 3), at(19, 3)})
      .route(2, 0, 11, 31, {at(9, 2), at(12, 2), at(12, 12), at(39, 12)})
      .route(3, 0, 22, 31, {at(29, 2), at(33, 2), at(33, 1), at(39, 1)})
      .route(4, 1, 12, 41, {at(5, 5), at(15, 5)});
  return builder;
}

auto moving(std::vector<ShapeId> shapes, float dx, float dy) {
  return [shapes = std::move(shapes), dx, dy](const doc::DocView& view, doc::CommitBuilder& b) {
    move_group(view, shapes, dx, dy, b);
  };
}

const Corners& corners_of(const Session& session, doc::RouteId id) {
  return session.document().route(id)->waypoints;
}

TEST(MoveGroup, NothingForNoMembersOrOnlyAbsentOnes) {
  Session session(wired().build());
  EXPECT_TRUE(session.push(moving({}, 30.0f, 30.0f)).empty());
  EXPECT_TRUE(session.push(moving({ShapeId::rect(doc::BlockId{9}), ShapeId::text(doc::TextId{9}),
                                   ShapeId::port(doc::PinId{99}), ShapeId::icon(b2)},
                                  30.0f, 30.0f))
                  .empty());
}

TEST(MoveGroup, EveryMemberTakesTheOneSnappedDelta) {
  doc::Image image;
  image.asset.bytes[0] = 1;
  image.rect = px_rect(100.25f, 0, 20, 20);
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 8))
                      .block(2, 0, cells(20, 0, 8, 8))
                      .text(1, 0)
                      .area(1, 0)
                      .put(doc::ImageId{1}, image)
                      .build());
  const auto ops = session.apply(moving({ShapeId::rect(b2), ShapeId::text(doc::TextId{1}), ShapeId::area(doc::AreaId{1}),
                                         ShapeId::image(doc::ImageId{1}), ShapeId::rect(b1)},
                                        21.0f, 0.0f));
  ASSERT_TRUE(folded(ops));
  // In list order.
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"block b2 update", "text t1 update", "area a1 update",
                                                      "image i1 update", "block b1 update"}));
  const doc::Document& moved = session.document();
  EXPECT_EQ(moved.block(b1)->rect, cells(1, 0, 8, 8));
  EXPECT_EQ(moved.block(b2)->rect, cells(21, 0, 8, 8));
  EXPECT_EQ(moved.text(doc::TextId{1})->pos, (doc::GridPoint{1, 0}));
  EXPECT_EQ(moved.area(doc::AreaId{1})->rect, cells(1, 0, 0, 0));
  // The image takes the snapped 15 px, not the 21 px of the pointer.
  EXPECT_EQ(moved.image(doc::ImageId{1})->rect, px_rect(115.25f, 0, 20, 20));
}

TEST(MoveGroup, AnIconMovesOnceWithItsBlockAndIsHeldInsideWithout) {
  doc::Block block;
  block.rect = cells(0, 0, 8, 8);
  block.icon.asset.bytes[0] = 1;
  block.icon.rect = px_rect(0, 0, 30, 30);
  Session session(DocBuilder().put(b1, block).put(b2, block).build());
  const auto ops = session.apply(moving({ShapeId::icon(b1), ShapeId::rect(b1)}, 30.0f, 0.0f));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(ops->size(), 2u);
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(30, 0, 30, 30));
  // Without its block the icon moves by the snapped delta and stays inside.
  ASSERT_TRUE(folded(session.apply(moving({ShapeId::icon(b2)}, 0.0f, 200.0f))));
  EXPECT_EQ(session.document().block(b2)->icon.rect, px_rect(0, 90, 30, 30));
  EXPECT_EQ(session.document().block(b2)->rect, cells(0, 0, 8, 8));
}

TEST(MoveGroup, WiresBetweenMovedBlocksShiftAndOthersLoseTheirApproach) {
  Session session(wired().build());
  const auto ops = session.apply(moving({ShapeId::rect(b1), ShapeId::rect(b2)}, 0.0f, 60.0f));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"block b1 update", "block b2 update", "route r1 update",
                                                      "route r2 update", "route r3 update"}));
  EXPECT_EQ(corners_of(session, between), (Corners{at(9, 6), at(14, 6), at(14, 7), at(19, 7)}));
  EXPECT_EQ(corners_of(session, to_port), (Corners{at(12, 12), at(39, 12)}));
  EXPECT_EQ(corners_of(session, from_b2), (Corners{at(33, 1), at(39, 1)}));
  // The wire inside block 1 ends on its port but is drawn in another scope.
  EXPECT_EQ(corners_of(session, inside), (Corners{at(5, 5), at(15, 5)}));
}

TEST(MoveGroup, OneBlockTrimsBothKindsOfEnd) {
  Session session(wired().build());
  ASSERT_TRUE(folded(session.apply(moving({ShapeId::rect(b2)}, 0.0f, 150.0f))));
  EXPECT_EQ(session.document().block(b2)->rect, cells(20, 10, 8, 8));
  EXPECT_EQ(corners_of(session, between), (Corners{at(9, 2), at(14, 2)}));  // ends on b2
  EXPECT_EQ(corners_of(session, from_b2), (Corners{at(33, 1), at(39, 1)}));  // starts on b2
  EXPECT_EQ(corners_of(session, to_port).size(), 4u);
}

TEST(MoveGroup, APortBodyCarriesTheEndsOfItsWires) {
  Session session(wired().build());
  ASSERT_TRUE(folded(session.apply(moving({ShapeId::port(doc::PinId{31})}, 15.0f, 0.0f))));
  EXPECT_EQ(session.document().pin(doc::PinId{31})->rect, cells(41, 0, 4, 2));
  EXPECT_EQ(session.document().pin(doc::PinId{31})->slot, (doc::PinSlot{doc::PinSide::East, 0}));
  EXPECT_EQ(corners_of(session, to_port), (Corners{at(9, 2), at(12, 2)}));
  EXPECT_EQ(corners_of(session, from_b2), (Corners{at(29, 2), at(33, 2)}));
}

TEST(MoveGroup, LockedCornersStopTheTrim) {
  struct Case {
    const char* what;
    Corners corners;
    Corners left;
  };
  const Case cases[] = {
      {"locked end corner", {at(30, 4, true), at(35, 4), at(38, 4)}, {at(30, 4, true), at(35, 4), at(38, 4)}},
      {"locked neighbour", {at(30, 4), at(35, 4, true), at(38, 4)}, {at(35, 4, true), at(38, 4)}},
      {"four unlocked", {at(30, 4), at(35, 4), at(38, 4), at(39, 4)}, {at(38, 4), at(39, 4)}},
  };
  for (const Case& c : cases) {
    // Wire 3 starts on block 2, which moves alone.
    Session session(wired().route(3, 0, 22, 31, c.corners).build());
    const auto ops = session.apply(moving({ShapeId::rect(b2)}, 0.0f, 150.0f));
    ASSERT_TRUE(folded(ops)) << c.what;
    EXPECT_EQ(corners_of(session, from_b2), c.left) << c.what;
  }
}

TEST(MoveGroup, AZeroCellMoveStillTrimsWiresWithOneRidingEnd) {
  Session session(wired().build());
  const auto ops = session.apply(moving({ShapeId::rect(b1), ShapeId::rect(b2)}, 6.0f, -7.0f));
  ASSERT_TRUE(folded(ops));
  // No member moves; the wire between them is unchanged and not written.
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"route r2 update", "route r3 update"}));
  EXPECT_EQ(corners_of(session, between).size(), 4u);
}

TEST(MoveGroup, AConflictRefusesEveryMemberAndEveryWire) {
  Session session(wired().block(5, 0, cells(20, 20, 8, 8)).text(1, 0).build());
  // Block 1 would land on block 5; the text and block 2 would move freely.
  EXPECT_TRUE(session.push(moving({ShapeId::text(doc::TextId{1}), ShapeId::rect(b2), ShapeId::rect(b1)}, 300.0f,
                                  300.0f))
                  .empty());
}

TEST(MoveGroup, ALockedBlockAndItsPinsStillMove) {
  Session session(wired().locked_block(2, 0, cells(20, 0, 8, 8)).build());
  ASSERT_TRUE(folded(session.apply(moving({ShapeId::rect(b2)}, 0.0f, 150.0f))));
  EXPECT_EQ(session.document().block(b2)->rect, cells(20, 10, 8, 8));
  EXPECT_EQ(corners_of(session, between), (Corners{at(9, 2), at(14, 2)}));
}

TEST(MoveGroup, AllOrNothingAtTheDocumentExtent) {
  constexpr std::int32_t edge = 1048576;
  // Block 2 fits one cell further right, but a corner of the wire between
  // the two moved blocks, and then the text, would not.
  Session session(wired()
                      .block(2, 0, cells(edge - 1, 0, 8, 8))
                      .route(1, 0, 11, 21, {at(9, 2), at(edge, 2)})
                      .text(1, 0)
                      .build());
  const auto prefilled = [](const doc::DocView& view, doc::CommitBuilder& b) {
    b.push(doc::op::update(doc::TextId{1}, doc::TextUpdate::Text{"kept"}));
    move_group(view, std::vector{ShapeId::rect(b1), ShapeId::rect(b2)}, 15.0f, 0.0f, b);
  };
  // What was on the builder before stays; the move adds nothing.
  EXPECT_EQ(narrate(session.push(prefilled)), (std::vector<std::string>{"text t1 update"}));
  ASSERT_TRUE(folded(session.apply(moving({ShapeId::rect(b2)}, 15.0f, 0.0f))));
  EXPECT_EQ(session.document().block(b2)->rect, cells(edge, 0, 8, 8));
  doc::Text far;
  far.pos = {edge, 0};
  Session text_at_edge(wired().put(doc::TextId{1}, far).build());
  EXPECT_TRUE(text_at_edge.push(moving({ShapeId::rect(b1), ShapeId::text(doc::TextId{1})}, 15.0f, 0.0f)).empty());
  // A trim writes back what it keeps; corners stored out of the extent are
  // left as they are rather than written.
  Session stored_beyond(wired().route(2, 0, 11, 31, {at(9, 2), at(12, 2), at(edge + 5, 2)}).build());
  const auto ops = stored_beyond.apply(moving({ShapeId::rect(b1)}, 0.0f, 15.0f));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"block b1 update", "route r1 update"}));
}

TEST(MoveGroup, RecordsTheFoldWouldRefuseAsTheyStand) {
  // Wire 1 runs from block 1 to pin 99, which is gone; block 6 hangs under
  // the missing block 50, and block 7 is its own parent.
  Session session(wired()
                      .route(1, 0, 11, 99, {at(9, 2), at(14, 2), at(14, 3)})
                      .block(6, 50, cells(0, 40, 8, 8))
                      .block(7, 7, cells(20, 40, 8, 8))
                      .build());
  // The wire that cannot be written keeps its corners; the rest moves.
  const auto ops = session.apply(moving({ShapeId::rect(b1)}, 0.0f, 150.0f));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"block b1 update", "route r2 update"}));
  EXPECT_EQ(corners_of(session, between).size(), 3u);
  // A member that cannot be written refuses the whole group.
  EXPECT_TRUE(session.push(moving({ShapeId::rect(b2), ShapeId::rect(doc::BlockId{6})}, 0.0f, 150.0f)).empty());
  EXPECT_TRUE(session.push(moving({ShapeId::rect(doc::BlockId{7})}, 15.0f, 0.0f)).empty());
}

TEST(MoveGroup, ManyBlocksDeepInAChainOfScopes) {
  // 2,000 blocks side by side in the innermost of 20,000 nested scopes: each
  // member's parent chain is the whole nest, which is walked once, not once
  // per member.
  constexpr std::uint32_t depth = 20000;
  constexpr std::uint32_t members = 2000;
  const auto nest = [&](std::uint32_t outermost_parent) {
    DocBuilder builder;
    builder.block(1, outermost_parent, cells(0, 0, 8, 8));
    for (std::uint32_t i = 2; i <= depth; ++i) builder.block(i, i - 1, cells(0, 0, 8, 8));
    std::vector<ShapeId> shapes;
    for (std::uint32_t k = 0; k < members; ++k) {
      builder.block(depth + 1 + k, depth, cells(static_cast<std::int32_t>(10 * k), 0, 8, 8));
      shapes.push_back(ShapeId::rect(doc::BlockId{depth + 1 + k}));
    }
    return std::pair{builder.build(), shapes};
  };
  auto [document, shapes] = nest(0);
  Session session(std::move(document));
  const auto ops = session.apply(moving(shapes, 0.0f, 15.0f));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(ops->size(), members);
  // Closed into a loop at the top, the nest holds no member that can be written.
  auto [looped, same_shapes] = nest(depth);
  Session looped_session(std::move(looped));
  EXPECT_TRUE(looped_session.push(moving(same_shapes, 0.0f, 15.0f)).empty());
}

}  // namespace
}  // namespace quernel::editor::edit
