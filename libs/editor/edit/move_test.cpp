/*
 * Tests moving one shape at a time through move_shape, with translate and move_conflicts checked
 * against it. Grid kinds (blocks, port bodies, texts, areas) snap the pointer delta to whole cells
 * of 15 px, and a moved block carries its icon by the same snapped pixels. Images, and an icon
 * dragged alone, move by the exact delta, the icon held inside its block. Each test builds a
 * document with DocBuilder and runs the move through a Session. `push` returns the ops the move
 * emitted, empty for a refused or zero move, and `apply` is read back through `folded` and the
 * stored document.
 */
#include "editor/edit/move.h"

#include <limits>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/move_conflicts.h"
#include "editor/edit/translate.h"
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

constexpr doc::BlockId b1{1};
constexpr doc::BlockId b2{2};

// Builds a pixel rectangle from origin and size; the expected values below are written this way,
// so they compare exactly with what the move wrote.
doc::ScreenRect px_rect(float x, float y, float w, float h) {
  return {{doc::FracVal::from_pixels(x), doc::FracVal::from_pixels(y)},
          {doc::FracVal::from_pixels(w), doc::FracVal::from_pixels(h)}};
}

// A block carrying an icon at the given pixel rectangle, optionally locked; the asset byte is set
// only so the icon is present.
doc::Block block_with_icon(doc::GridRect rect, doc::ScreenRect icon, bool locked = false) {
  doc::Block block;
  block.rect = rect;
  block.locked = locked;
  block.icon.asset.bytes[0] = 7;
  block.icon.rect = icon;
  return block;
}

doc::Image image_at(doc::ScreenRect rect) {
  doc::Image image;
  image.asset.bytes[0] = 9;
  image.rect = rect;
  return image;
}

// Wraps move_shape as the edit a Session runs; the shape and both deltas are captured by value, so
// the lambda outlives the call that made it.
auto moving(ShapeId shape, float dx, float dy) {
  return [=](const doc::DocView& view, doc::CommitBuilder& b) { move_shape(view, shape, dx, dy, b); };
}

TEST(MoveShape, NothingForAZeroMoveOrAnAbsentShape) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 8)).build());
  const auto rect = ShapeId::rect(b1);
  EXPECT_TRUE(session.push(moving(rect, 0.0f, 0.0f)).empty());
  // 6 px and -7.4 px are under half a cell each, so both axes snap to zero cells and nothing is
  // written.
  EXPECT_TRUE(session.push(moving(rect, 6.0f, -7.4f)).empty());
  EXPECT_TRUE(session.push(moving(ShapeId::rect(b2), 30.0f, 0.0f)).empty());
  EXPECT_TRUE(session.push(moving(ShapeId::icon(b1), 30.0f, 0.0f)).empty());  // no icon
  for (const ShapeId absent : {ShapeId::port(doc::PinId{1}), ShapeId::text(doc::TextId{1}),
                               ShapeId::area(doc::AreaId{1}), ShapeId::image(doc::ImageId{1})})
    EXPECT_TRUE(session.push(moving(absent, 30.0f, 30.0f)).empty()) << debug_text(absent);
}

TEST(MoveShape, ABlockCommitsAtItsSnappedCellAndCarriesItsIcon) {
  Session session(DocBuilder().put(b1, block_with_icon(cells(0, 0, 8, 8), px_rect(15, 15, 60, 45))).build());
  const auto ops = session.apply(moving(ShapeId::rect(b1), 0.0f, 30.0f));
  ASSERT_TRUE(folded(ops));
  // Two updates of b1: one for the grid rectangle and one for the icon. The icon's 15 px rises by
  // the snapped 30 px to 45.
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"block b1 update", "block b1 update"}));
  const doc::Block& moved = *session.document().block(b1);
  EXPECT_EQ(moved.rect, cells(0, 2, 8, 8));
  EXPECT_EQ(moved.icon.rect, px_rect(15, 45, 60, 45));

  // A pointer delta of 22 px snaps to 30 px, for the icon too.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::rect(b1), -22.0f, 0.0f))));
  // -22 px is about -1.47 cells, which rounds to -1 cell, so the icon moves 15 px, from 15 to 0.
  EXPECT_EQ(session.document().block(b1)->rect, cells(-1, 2, 8, 8));
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(0, 45, 60, 45));
}

TEST(MoveShape, EveryGridKindLandsOnTheCellItSnappedTo) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 40, 40))
                      .pin(1, 1, {doc::PinSide::East, 3}, "", cells(10, 20, 4, 2))
                      .text(1, 0)
                      .area(1, 0)
                      .block(2, 1, cells(0, 0, 8, 8))
                      .build());
  // 30 px and 45 px are exactly 2 and 3 cells, so the port body goes from (10, 20) to (12, 23) and
  // keeps its side and index.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::port(doc::PinId{1}), 30.0f, 45.0f))));
  EXPECT_EQ(session.document().pin(doc::PinId{1})->rect, cells(12, 23, 4, 2));
  EXPECT_EQ(session.document().pin(doc::PinId{1})->slot, (doc::PinSlot{doc::PinSide::East, 3}));
  // 21 px is 1.4 cells and rounds to 1; -6 px is -0.4 and rounds to 0.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::text(doc::TextId{1}), 21.0f, -6.0f))));
  EXPECT_EQ(session.document().text(doc::TextId{1})->pos, (doc::GridPoint{1, 0}));
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::area(doc::AreaId{1}), 15.0f, 15.0f))));
  EXPECT_EQ(session.document().area(doc::AreaId{1})->rect, cells(1, 1, 0, 0));
  // Leaving the parent's rectangle is allowed: only siblings refuse.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::rect(b2), 0.0f, 600.0f))));
  // 600 px is 40 cells, so block 2 ends level with the bottom of its 40-cell parent.
  EXPECT_EQ(session.document().block(b2)->rect, cells(0, 40, 8, 8));
}

TEST(MoveShape, ImagesAndIconsMoveExactlyAsDragged) {
  Session session(DocBuilder()
                      .put(b1, block_with_icon(cells(0, 0, 20, 10), px_rect(30, 30, 60, 45)))
                      .put(doc::ImageId{1}, image_at(px_rect(100, 100, 40, 20)))
                      .build());
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::image(doc::ImageId{1}), 7.5f, -3.25f))));
  // No snapping: the image moves by exactly 7.5 px and -3.25 px.
  EXPECT_EQ(session.document().image(doc::ImageId{1})->rect, px_rect(107.5f, 96.75f, 40, 20));

  // Shoved past the block's far corner, the icon stops just inside it.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::icon(b1), 1000.0f, 1000.0f))));
  // The block is 20 x 10 cells, 300 x 150 px, so the 60 x 45 icon is clamped to x = 300 - 60 = 240
  // and y = 150 - 45 = 105.
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(240, 105, 60, 45));
  EXPECT_EQ(session.document().block(b1)->rect, cells(0, 0, 20, 10));
  // A NaN delta leaves that axis where it was instead of wiping the box.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::image(doc::ImageId{1}), nan, 15.0f))));
  // Only y moves: 96.75 + 15 = 111.75. The NaN x keeps 107.5.
  EXPECT_EQ(session.document().image(doc::ImageId{1})->rect, px_rect(107.5f, 111.75f, 40, 20));
  // With both axes NaN nothing moves, so nothing is written.
  EXPECT_TRUE(session.push(moving(ShapeId::image(doc::ImageId{1}), nan, nan)).empty());
  // Within the block it moves unsnapped.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::icon(b1), -7.5f, -3.25f))));
  // 240 - 7.5 = 232.5 and 105 - 3.25 = 101.75: inside the block the icon takes the exact pixels.
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(232.5f, 101.75f, 60, 45));
}

TEST(MoveShape, AnIconLargerThanItsBlockIsCentredOnIt) {
  // 300 px wide in a block 150 px wide: centred horizontally whatever the
  // drag; vertically it fits and moves freely.
  Session session(DocBuilder().put(b1, block_with_icon(cells(0, 0, 10, 10), px_rect(0, 0, 300, 30))).build());
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::icon(b1), 500.0f, 20.0f))));
  // (150 - 300) / 2 = -75 horizontally. Vertically 0 + 20 = 20 fits under 150 - 30 = 120.
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(-75, 20, 300, 30));
}

TEST(MoveShape, RefusedOnASiblingAndLeavesWiresAlone) {
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 8))
                      .block(2, 0, cells(20, 0, 8, 8))
                      .pin(1, 1, {doc::PinSide::East, 0})
                      .pin(2, 2, {doc::PinSide::West, 0})
                      .route(1, 0, 1, 2, {{{9, 2}}, {{19, 2}}})
                      .build());
  // 195 px is 13 cells, so block 1 would span x 13 to 20 and overlap block 2 from x 20; the move
  // is refused and nothing is written.
  EXPECT_TRUE(session.push(moving(ShapeId::rect(b1), 195.0f, 0.0f)).empty());
  const auto ops = session.apply(moving(ShapeId::rect(b1), 0.0f, 150.0f));
  ASSERT_TRUE(folded(ops));
  // A single-shape move writes only the block; the wire's corners are not trimmed.
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"block b1 update"}));
  EXPECT_EQ(session.document().route(doc::RouteId{1})->waypoints.size(), 2u);
}

TEST(MoveShape, ALockedBlockMovesWithItsIcon) {
  Session session(DocBuilder().put(b1, block_with_icon(cells(0, 0, 8, 8), px_rect(0, 0, 30, 30), true)).build());
  // The lock does not stop a move: the block and its icon both shift by one cell, 15 px.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::rect(b1), 15.0f, 0.0f))));
  EXPECT_EQ(session.document().block(b1)->rect, cells(1, 0, 8, 8));
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(15, 0, 30, 30));
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::icon(b1), 15.0f, 15.0f))));
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(30, 15, 30, 30));
}

TEST(Translate, WritesWhatTheDeltaSaysForEachKind) {
  Session session(DocBuilder()
                      .put(b1, block_with_icon(cells(0, 0, 8, 8), px_rect(0, 0, 30, 30)))
                      .put(doc::ImageId{1}, image_at(px_rect(0, 0, 10, 10)))
                      .build());
  // Cells and pixels need not agree: the block takes the cells, its icon
  // and the image the pixels.
  const Delta delta{{2, 0}, {1.5f, 0.0f}};
  const auto ops = session.apply([&](const doc::DocView& view, doc::CommitBuilder& b) {
    // translate applies the Delta as given, with no snapping or conflict test: cells to the grid
    // rectangle, pixels to the icon and image.
    translate(view.doc, ShapeId::rect(b1), delta, b);
    translate(view.doc, ShapeId::image(doc::ImageId{1}), delta, b);
  });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(session.document().block(b1)->rect, cells(2, 0, 8, 8));
  EXPECT_EQ(session.document().block(b1)->icon.rect, px_rect(1.5f, 0, 30, 30));
  EXPECT_EQ(session.document().image(doc::ImageId{1})->rect, px_rect(1.5f, 0, 10, 10));
  // No cells: only the free-pixel parts move; no pixels either: nothing.
  EXPECT_EQ(narrate(session.push([&](const doc::DocView& view, doc::CommitBuilder& b) {
              // Zero cells leave the grid rectangle unwritten; the 3 px still move the icon, so
              // one update of b1 is written.
              translate(view.doc, ShapeId::rect(b1), Delta{{}, {0.0f, 3.0f}}, b);
            })),
            (std::vector<std::string>{"block b1 update"}));
  EXPECT_TRUE(session
                  .push([&](const doc::DocView& view, doc::CommitBuilder& b) {
                    translate(view.doc, ShapeId::rect(b1), Delta{}, b);
                    translate(view.doc, ShapeId::image(doc::ImageId{1}), Delta{}, b);
                  })
                  .empty());
}

TEST(MoveShape, NothingLeavesTheDocumentExtent) {
  constexpr std::int32_t edge = 1048576;
  doc::Block far;
  far.rect = cells(edge, 0, 8, 8);
  doc::Block beyond;  // stored out of range; its sum must not wrap
  // x = max - 2 plus 10 cells would exceed the int32 range; the move must be refused rather than
  // wrap around.
  beyond.rect = cells(std::numeric_limits<std::int32_t>::max() - 2, 0, 8, 8);
  Session session(DocBuilder()
                      .put(b1, far)
                      .put(b2, beyond)
                      .pin(1, 0, {}, "", cells(0, -edge, 4, 2))
                      .text(1, 0)
                      .put(doc::ImageId{1}, image_at(px_rect(16777000.0f, 0, 10, 10)))
                      .build());
  struct Case {
    const char* what;
    ShapeId shape;
    float dx;
    float dy;
  };
  const Case refused[] = {
      {"a block one cell past the edge", ShapeId::rect(b1), 15.0f, 0.0f},
      {"a block whose sum would wrap in 32 bits", ShapeId::rect(b2), 150.0f, 0.0f},
      {"a port body above the top", ShapeId::port(doc::PinId{1}), 0.0f, -15.0f},
      {"a text by a delta that saturates", ShapeId::text(doc::TextId{1}), 1e30f, 0.0f},
      {"an image past the screen range", ShapeId::image(doc::ImageId{1}), 1000.0f, 0.0f},
  };
  // Each refused case must write nothing, including a delta so large that it saturates on
  // conversion to cells.
  for (const Case& c : refused) EXPECT_TRUE(session.push(moving(c.shape, c.dx, c.dy)).empty()) << c.what;
  // Up to the edge is fine.
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::rect(b1), 0.0f, 15.0f))));
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::rect(b1), -15.0f, 0.0f))));
  ASSERT_TRUE(folded(session.apply(moving(ShapeId::rect(b1), 15.0f, 0.0f))));
  // Down one cell, left one, then right one again: x = edge is itself reachable, one cell past it
  // is not.
  EXPECT_EQ(session.document().block(b1)->rect, cells(edge, 1, 8, 8));
}

TEST(MoveShape, RefusedExactlyWhenTheConflictTestSaysSo) {
  // Block 2 stands one cell right of block 1; the drag snaps on both sides
  // of each rounding edge, and the preview's test and the commit agree.
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 8)).block(2, 0, cells(9, 0, 8, 8)).build());
  const struct {
    float dx;
    bool refused;
  } cases[] = {{7.5f, false}, {14.9f, false}, {22.4f, false}, {22.5f, true}, {-7.5f, false}, {37.4f, true}};
  const ShapeId shape = ShapeId::rect(b1);
  for (const auto& c : cases) {
    // The preview's answer: a non-empty conflict list means refused.
    EXPECT_EQ(!move_conflicts(session.view(), std::vector{shape}, Moving::Alone, c.dx, 0.0f).empty(), c.refused)
        << c.dx;
    // The commit must agree with the preview: an empty push for exactly the refused deltas.
    EXPECT_EQ(session.push(moving(shape, c.dx, 0.0f)).empty(), c.refused) << c.dx;
  }
}

}  // namespace
}  // namespace quernel::editor::edit
