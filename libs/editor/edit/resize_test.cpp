/*
 * Exercises resize for each target kind on documents built with DocBuilder, in which one grid cell
 * is 15 world pixels (a box 0..120 by 0..240 is cells(0, 0, 8, 16)). Tests either apply an edit
 * and check the stored records and narrated ops, or push it and expect nothing for unchanged,
 * absent, out-of-extent or unwritable targets. Boxes are given by two corners, so several cases
 * pass them reversed to check normalisation.
 */
#include "editor/edit/resize.h"

#include <limits>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/move.h"
#include "editor/testing/assertions.h"
#include "editor/testing/doc_print.h"
#include "editor/testing/fixture.h"
#include "editor/testing/print.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;
using geom::Rect;

constexpr doc::BlockId b1{1};
constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;

// Builds a ScreenRect from pixel position and size through FracVal::from_pixels, so expectations
// can be written in pixels.
doc::ScreenRect px_rect(float x, float y, float w, float h) {
  return {{doc::FracVal::from_pixels(x), doc::FracVal::from_pixels(y)},
          {doc::FracVal::from_pixels(w), doc::FracVal::from_pixels(h)}};
}

// Takes two corners, not a corner and a size; swapping them gives a reversed box.
Rect box(float x0, float y0, float x1, float y1) { return Rect{{x0, y0}, {x1, y1}}; }

// A default block with one asset byte set so that it carries an icon; the block's rect is in cells
// and the icon's in pixels.
doc::Block block_with_icon(doc::GridRect rect, doc::ScreenRect icon) {
  doc::Block block;
  block.rect = rect;
  block.icon.asset.bytes[0] = 3;
  block.icon.rect = icon;
  return block;
}

// Captures the target and box by value, so the closure stays valid wherever it is pushed or
// applied.
auto resizing(ResizeTarget target, Rect to) {
  return [=](const doc::DocView& view, doc::CommitBuilder& b) { resize(view, target, to, b); };
}

doc::PinSlot slot_of(const Session& session, std::uint32_t pin) { return session.document().pin(doc::PinId{pin})->slot; }

TEST(ResizeBlock, NothingForTheBoxItHasOrAnAbsentTarget) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(1, 1, {E, 4}).build());
  // 0..120 by 0..240 px is exactly the current 8 by 16 cells.
  EXPECT_TRUE(session.push(resizing(ResizeTarget::block(b1), box(0, 0, 120, 240))).empty());
  // A box a little off still rounds to the same cells.
  EXPECT_TRUE(session.push(resizing(ResizeTarget::block(b1), box(7.4f, -7.4f, 127.4f, 232.6f))).empty());
  // b1 has no icon, so its icon target counts as absent too; area, image and text 1 were never
  // created.
  for (const ResizeTarget absent : {ResizeTarget::block(doc::BlockId{9}), ResizeTarget::pin(doc::PinId{9}),
                                    ResizeTarget::area(doc::AreaId{1}), ResizeTarget::image(doc::ImageId{1}),
                                    ResizeTarget::icon(doc::BlockId{9}), ResizeTarget::icon(b1),
                                    ResizeTarget::text(doc::TextId{1})})
    EXPECT_TRUE(session.push(resizing(absent, box(0, 0, 300, 300))).empty()) << debug_text(absent);
  // Icon targets print with their block's id.
  EXPECT_EQ(debug_text(ResizeTarget::icon(doc::BlockId{3})), "Icon(b3)");
  EXPECT_EQ(debug_text(ResizeTarget::text(doc::TextId{2})), "Text(t2)");
}

TEST(ResizeBlock, WideningWithRoomToSpareIsOneWrite) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(1, 1, {W, 0}).pin(2, 1, {E, 4}).build());
  // Widening to 180 px gives 12 cells; the height is unchanged, so pin 2 keeps East 4 and only the
  // rect is written.
  const auto ops = session.apply(resizing(ResizeTarget::block(b1), box(0, 0, 180, 240)));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(*ops, (std::vector<doc::OpCodes>{doc::op::update(b1, doc::BlockUpdate::Rect{cells(0, 0, 12, 16)})}));
  EXPECT_EQ(slot_of(session, 2), (doc::PinSlot{E, 4}));
}

TEST(ResizeBlock, ShrinkingRidesThePinsUpAndTheIconAlong) {
  Session session(DocBuilder()
                      .put(b1, block_with_icon(cells(0, 0, 8, 16), px_rect(30, 60, 60, 60)))
                      .pin(1, 1, {W, 2})
                      .pin(2, 1, {E, 4})
                      .build());
  // 60 px is 4 cells; the pins at 2 and 4 ride up by 2 to 0 and 2.
  const auto ops = session.apply(resizing(ResizeTarget::block(b1), box(0, 0, 120, 60)));
  ASSERT_TRUE(folded(ops));
  // Pin updates come first, then the rect, then the icon.
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"pin p1 update", "pin p2 update", "block b1 update",
                                                      "block b1 update"}));
  const doc::Block& block = *session.document().block(b1);
  EXPECT_EQ(block.rect, cells(0, 0, 8, 4));
  EXPECT_EQ(slot_of(session, 1), (doc::PinSlot{W, 0}));
  EXPECT_EQ(slot_of(session, 2), (doc::PinSlot{E, 2}));
  // Up 90 px with the centre, then pushed back inside.
  EXPECT_EQ(block.icon.rect, px_rect(30, 0, 60, 60));
}

TEST(ResizeBlock, PinsRideUpNoFurtherThanTheTopSlot) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> after;
  };
  // An 8-cell block's last slot is 1, as the first case shows. With pins at 1 and 6 the pin at 1
  // can only rise by 1, so 6 lands on 5, still past the capacity; with a pin already at 0 nothing
  // shifts.
  const Case cases[] = {
      {"one pin to the last slot offered", {6}, {1}},
      {"a span wider than the capacity", {1, 6}, {0, 5}},
      {"already at the top", {0, 6}, {0, 6}},
  };
  for (const Case& c : cases) {
    DocBuilder builder;
    // 28 cells tall, to be shrunk to 120 px, which is 8 cells.
    builder.block(1, 0, cells(0, 0, 8, 28));
    for (std::uint32_t i = 0; i < c.offsets.size(); ++i) builder.pin(i + 1, 1, {W, c.offsets[i]});
    Session session(builder.build());
    ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::block(b1), box(0, 0, 120, 120))))) << c.what;
    EXPECT_EQ(session.document().block(b1)->rect, cells(0, 0, 8, 8)) << c.what;
    for (std::uint32_t i = 0; i < c.offsets.size(); ++i)
      EXPECT_EQ(slot_of(session, i + 1).offset, c.after[i]) << c.what;
  }
}

TEST(ResizeBlock, ALockedBlockResizesAndTheLaterWriteWins) {
  Session session(DocBuilder().locked_block(1, 0, cells(0, 0, 8, 8)).build());
  // Both edits read the same view, so the resize starts from the unmoved rect.
  const auto ops = session.apply([](const doc::DocView& view, doc::CommitBuilder& b) {
    move_shape(view, shape::ShapeId::rect(b1), 15.0f, 0.0f, b);
    resize(view, ResizeTarget::block(b1), box(0, 0, 300, 150), b);
  });
  ASSERT_TRUE(folded(ops));
  // 300 by 150 px is 20 by 10 cells at the origin; the 15 px move written first is overwritten by
  // the resize.
  EXPECT_EQ(session.document().block(b1)->rect, cells(0, 0, 20, 10));
}

TEST(Resize, GridShapesSnapEachCornerToTheNearestLine) {
  doc::Pin port;
  port.owner = b1;
  port.rect = cells(10, 20, 4, 2);
  port.slot = {E, 3};
  // The port body sits at cells(10, 20, 4, 2) with slot East 3, on a 40-cell block.
  Session session(DocBuilder().block(1, 0, cells(0, 0, 40, 40)).put(doc::PinId{1}, port).area(1, 0).text(1, 0).build());

  // 135..225 px is cells 9 to 15, so left 9 and width 6; row 20 and the slot are kept.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::pin(doc::PinId{1}), box(135, 0, 225, 135)))));
  EXPECT_EQ(session.document().pin(doc::PinId{1})->rect, cells(9, 20, 6, 2));
  EXPECT_EQ(session.document().pin(doc::PinId{1})->slot, (doc::PinSlot{E, 3}));
  // A body whose height is not 2 is given 2 even when nothing else changes.
  EXPECT_TRUE(session.push(resizing(ResizeTarget::pin(doc::PinId{1}), box(135, 500, 225, 0))).empty());
  // Writes a body of height 5 directly so that the next resize has a height to restore.
  ASSERT_TRUE(folded(session.fold({doc::op::update(doc::PinId{1}, doc::PinUpdate::Rect{cells(9, 20, 6, 5)})})));
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::pin(doc::PinId{1}), box(135, 0, 225, 0)))));
  EXPECT_EQ(session.document().pin(doc::PinId{1})->rect, cells(9, 20, 6, 2));
  // A reversed box has no width.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::pin(doc::PinId{1}), box(225, 0, 135, 0)))));
  // Left comes from min.x, 225 px or 15 cells, and the negative width becomes 0.
  EXPECT_EQ(session.document().pin(doc::PinId{1})->rect, cells(15, 20, 0, 2));

  // 15..81 px across and 15..60 down round to cells 1..5 and 1..4, so 4 by 3.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::area(doc::AreaId{1}), box(15, 15, 81, 60)))));
  EXPECT_EQ(session.document().area(doc::AreaId{1})->rect, cells(1, 1, 4, 3));
  // Reversed, the corners are normalised; x at -7.5 px lands on -1 and 81 px on 5, giving width 6.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::area(doc::AreaId{1}), box(81, 60, -7.5f, 15)))));
  EXPECT_EQ(session.document().area(doc::AreaId{1})->rect, cells(-1, 1, 6, 3));
}

TEST(Resize, ATextBoxTakesItsCornerAndAWidthOfAtLeastOneCell) {
  Session session(DocBuilder().text(1, 0).build());
  // The corner 15, 30 px is cell (1, 2); 85 px of width rounds to 6 cells; the box's height is
  // ignored.
  const auto ops = session.apply(resizing(ResizeTarget::text(doc::TextId{1}), box(15, 30, 100, 200)));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(*ops, (std::vector<doc::OpCodes>{
                      doc::op::update(doc::TextId{1}, doc::TextUpdate::Pos{{1, 2}}),
                      doc::op::update(doc::TextId{1}, doc::TextUpdate::Width{doc::NonZeroU32::make(6)})}));
  // 7 px rounds to 0 cells and is raised to 1; the corner is unchanged, so only the width is
  // written.
  const auto narrow = session.apply(resizing(ResizeTarget::text(doc::TextId{1}), box(15, 30, 22, 0)));
  ASSERT_TRUE(folded(narrow));
  EXPECT_EQ(*narrow, (std::vector<doc::OpCodes>{
                         doc::op::update(doc::TextId{1}, doc::TextUpdate::Width{doc::NonZeroU32::make(1)})}));
  // 6 px also gives 1 cell, so nothing changes despite a different height.
  EXPECT_TRUE(session.push(resizing(ResizeTarget::text(doc::TextId{1}), box(15, 30, 21, 900))).empty());
}

TEST(Resize, ImagesKeepTheirBoxOffTheGrid) {
  doc::Image image;
  image.asset.bytes[0] = 1;
  image.rect = px_rect(0, 0, 10, 10);
  Session session(DocBuilder().put(doc::ImageId{1}, image).build());
  // The size of 57.5 by 40 px is kept off the grid.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::image(doc::ImageId{1}), box(150, 150, 207.5f, 190)))));
  EXPECT_EQ(session.document().image(doc::ImageId{1})->rect, px_rect(150, 150, 57.5f, 40));
  // The same box again writes nothing.
  EXPECT_TRUE(session.push(resizing(ResizeTarget::image(doc::ImageId{1}), box(150, 150, 207.5f, 190))).empty());
  // Given corner-reversed, the box is stored normalised, never with a
  // negative size.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::image(doc::ImageId{1}), box(207.5f, 190, 150, 150)))));
  EXPECT_EQ(session.document().image(doc::ImageId{1})->rect, px_rect(150, 150, 57.5f, 40));
  // Corners 20 and 0 across become 0..20.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::image(doc::ImageId{1}), box(20, 190, 0, 150)))));
  EXPECT_EQ(session.document().image(doc::ImageId{1})->rect, px_rect(0, 150, 20, 40));
}

TEST(Resize, AnIconIsHeldInsideItsBlock) {
  // The block spans 0..150 px across and 0..300 px down.
  Session session(DocBuilder().put(b1, block_with_icon(cells(0, 0, 10, 20), px_rect(0, 0, 30, 30))).build());
  const auto icon = [&] { return session.document().block(b1)->icon.rect; };
  // Wider than the block: centred across, keeping the requested width;
  // below the block: moved up only as far as needed.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::icon(b1), box(500, 280, 700, 340)))));
  EXPECT_EQ(icon(), px_rect(-25, 240, 200, 60));
  // Inside the block: exactly the box asked for.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::icon(b1), box(10.5f, 20, 70, 90)))));
  EXPECT_EQ(icon(), px_rect(10.5f, 20, 59.5f, 70));
  // Corner-reversed: normalised first, then held inside.
  ASSERT_TRUE(folded(session.apply(resizing(ResizeTarget::icon(b1), box(40, 90, -20, 30)))));
  EXPECT_EQ(icon(), px_rect(0, 30, 60, 60));
  // Resizing the icon never writes the block rect.
  EXPECT_EQ(session.document().block(b1)->rect, cells(0, 0, 10, 20));
}

TEST(Resize, NothingOutsideTheDocumentExtent) {
  constexpr float huge = 1e30f;
  constexpr float beyond = 1048577.0f * 15.0f;
  Session session(DocBuilder()
                      .put(b1, block_with_icon(cells(0, 0, 10, 20), px_rect(0, 0, 30, 30)))
                      .pin(1, 1, {W, 9}, "", cells(0, 0, 4, 2))
                      .area(1, 0)
                      .text(1, 0)
                      .put(doc::ImageId{1}, doc::Image{})
                      .build());
  struct Case {
    const char* what;
    ResizeTarget target;
    Rect to;
  };
  const Case refused[] = {
      {"a block wider than the extent", ResizeTarget::block(b1), box(0, 0, beyond, 300)},
      {"a block corner at a saturated coordinate", ResizeTarget::block(b1), box(-huge, 0, 0, 300)},
      {"an area beyond the edge", ResizeTarget::area(doc::AreaId{1}), box(beyond, 0, beyond + 15, 15)},
      {"a port body wider than the extent", ResizeTarget::pin(doc::PinId{1}), box(0, 0, huge, 0)},
      {"a text box beyond the edge", ResizeTarget::text(doc::TextId{1}), box(beyond, 0, beyond + 150, 0)},
      {"a text box wider than the extent", ResizeTarget::text(doc::TextId{1}), box(0, 0, beyond, 0)},
      {"an image past the screen range", ResizeTarget::image(doc::ImageId{1}), box(0, 0, 2e7f, 10)},
      {"an icon past the screen range", ResizeTarget::icon(b1), box(0, 0, 3e7f, 10)},
  };
  // Each refusal pushes nothing at all.
  for (const Case& c : refused) EXPECT_TRUE(session.push(resizing(c.target, c.to)).empty()) << c.what;
  // The pins did not ride up for a refused block either.
  EXPECT_EQ(slot_of(session, 1).offset, 9u);
}

TEST(Resize, NothingForARecordTheFoldWouldRefuseAsItStands) {
  doc::Text text;
  text.owner = doc::BlockId{50};
  doc::Image image;
  image.owner = doc::BlockId{50};
  // Block 1, the pin, text, image and area all name owner 50, which does not exist; block 2 names
  // itself as owner, a parent cycle.
  Session session(DocBuilder()
                      .block(1, 50, cells(0, 0, 8, 8))
                      .block(2, 2, cells(20, 0, 8, 8))
                      .pin(1, 50, {}, "", cells(0, 0, 4, 2))
                      .put(doc::TextId{1}, text)
                      .put(doc::ImageId{1}, image)
                      .area(1, 50)
                      .build());
  const ResizeTarget broken[] = {ResizeTarget::block(b1),           ResizeTarget::block(doc::BlockId{2}),
                                 ResizeTarget::pin(doc::PinId{1}),  ResizeTarget::text(doc::TextId{1}),
                                 ResizeTarget::image(doc::ImageId{1}), ResizeTarget::area(doc::AreaId{1})};
  // Each such record pushes nothing, even for a box that would otherwise change it.
  for (const ResizeTarget target : broken)
    EXPECT_TRUE(session.push(resizing(target, box(15, 15, 300, 300))).empty()) << debug_text(target);
}

}  // namespace
}  // namespace quernel::editor::edit
