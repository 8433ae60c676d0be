/*
 * Tests a block shape's drawing in each mode against the ops a recording fixture collects, and
 * tests its pin helpers against plain reference computations. Each drawing test renders through
 * `render_ng` into the fixture context, then reads the text, rectangle, disc, image and path ops
 * back by type. Within one test, `f.clear()` empties the record between renders. Expected pixel
 * values follow from 15 px grid cells, so a block of 20 by 16 cells spans 300 by 240 px. The pin
 * tests build shapes by hand from fixed random seeds, so any failure repeats exactly.
 */
#include "editor/shape/block.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/render/block.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/testing/print.h"

namespace quernel::editor {
namespace {

using geom::Rect;
using shape::BlockShape;
using render::ResizeMode;
using shape::ShapeMode;

// Builds a label whose offset along its side is given in pixels and stored as a fraction value.
// The defaults give a visible top label with no offset.
doc::Label label(std::string name, doc::LabelSide side = doc::LabelSide::Top, float offset = 0, bool hidden = false) {
  return doc::Label{std::move(name), side, doc::FracVal::from_pixels(offset), hidden};
}

// A block at cell (x, y) with a size of w by h cells; every other field keeps its default.
doc::Block block_at(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
  doc::Block b;
  b.rect = doc::GridRect{{x, y}, {w, h}};
  return b;
}

// Each test gets a fresh fixture, so ops drawn in one test never show up in another.
struct BlockDrawing : ::testing::Test {
  testing::DrawFixture f;
};

TEST_F(BlockDrawing, SizeReadoutInWholeCellsInThePinGutter) {
  doc::Block b = block_at(3, 1, 20, 16);  // (45, 15) to (345, 255)
  const BlockShape shape{{}, &b, false};
  // A resize with a zero offset still counts as a resize, so the readout appears and shows the
  // unchanged size: 300 by 240 px reads as 20 × 16 whole cells.
  shape.render_ng(ShapeMode::Resized{{0, 0}, ResizeMode::RightBottom}, f.ctx());
  const auto readout = f.all<paint::TextOp>();
  ASSERT_EQ(readout.size(), 1u);
  EXPECT_EQ(readout[0].text, "20 \u00d7 16");
  EXPECT_EQ(readout[0].color, f.theme.resolve(paint::role::SIZE_READOUT));

  // A 300 x 240 block at the origin: the readout sits inside, above the
  // first pin row, in the left half.
  f.clear();
  // At the origin the block spans (0, 0) to (300, 240). The exact checks put the readout half a
  // cell (7.5 px) in from the left edge, centred 15 px down inside the top 30 px.
  doc::Block origin = block_at(0, 0, 20, 16);
  BlockShape{{}, &origin, false}.render_ng(ShapeMode::Resized{{0, 0}, ResizeMode::RightBottom}, f.ctx());
  const Rect box = f.all<paint::TextOp>().at(0).rect;
  EXPECT_GE(box.min.x, 0.0f);
  EXPECT_GE(box.min.y, 0.0f);
  EXPECT_LE(box.max.y, 30.0f);
  EXPECT_LT((box.min.x + box.max.x) / 2, 150.0f);
  EXPECT_FLOAT_EQ(box.min.x, 7.5f);
  EXPECT_FLOAT_EQ((box.min.y + box.max.y) / 2, 15.0f);
}

// The expected heights 60, 105 and 285 px are 4, 7 and 19 cells: four plus a multiple of three,
// the nearest such height to the dragged one. For example, 100 px lies between 60 and 105 and is
// nearer 105, while 70 px is nearer 60.
TEST_F(BlockDrawing, ResizeSettlesOnTheHeightLadder) {
  // Dragging a bottom corner keeps the top edge.
  EXPECT_EQ(render::snapped_block_resize(Rect{{0, 0}, {150, 100}}, ResizeMode::RightBottom), (Rect{{0, 0}, {150, 105}}));
  EXPECT_EQ(render::snapped_block_resize(Rect{{0, 0}, {150, 70}}, ResizeMode::LeftBottom), (Rect{{0, 0}, {150, 60}}));
  // Dragging a top corner keeps the bottom edge.
  EXPECT_EQ(render::snapped_block_resize(Rect{{0, 10}, {150, 290}}, ResizeMode::RightTop), (Rect{{0, 0}, {150, 285}}));

  // A block 10 by 4 cells is 150 by 60 px; dragging its bottom-right corner down 40 px gives a
  // live height of 100 px, which the ladder settles at 105.
  doc::Block b = block_at(0, 0, 10, 4);
  b.rect.size.h = 4;
  BlockShape{{}, &b, true}.render_ng(ShapeMode::Resized{{0, 40}, ResizeMode::RightBottom}, f.ctx());
  const auto rects = f.all<paint::RectOp>();
  // Live outline, snapped outline and its inner outline.
  ASSERT_EQ(rects.size(), 3u);
  // The first outline follows the pointer and stays off the ladder at 100 px; the second is the
  // settled box, drawn 2 px wide.
  EXPECT_EQ(rects[0].rect, (Rect{{0, 0}, {150, 100}}));
  EXPECT_EQ(rects[0].color, f.theme.resolve(paint::role::LIVE_OUTLINE));
  EXPECT_EQ(rects[1].rect, (Rect{{0, 0}, {150, 105}}));
  EXPECT_EQ(rects[1].width, 2.0f);
  // Because the shape is built with true, an inner outline follows, inset 3.75 px (a quarter cell)
  // on every side of the settled box.
  EXPECT_EQ(rects[2].rect, (Rect{{3.75f, 3.75f}, {146.25f, 101.25f}}));
  // The handles go round the snapped box, the dragged corner last.
  const auto discs = f.all<paint::DiscOp>();
  // There are four corner handles, and the last one sits on the settled bottom-right corner (150,
  // 105), not the live one.
  ASSERT_EQ(discs.size(), 4u);
  EXPECT_EQ(discs[3].center, (geom::Pos2{150, 105}));
  EXPECT_EQ(discs[3].stroke, f.theme.resolve(paint::role::ACTIVE_HANDLE));
}

// The block is 300 px wide with its title slid 140 px along the top. Dragging the right edge 150
// px left leaves 150 px, and the drawn title box must still end within that width.
TEST_F(BlockDrawing, NarrowingReclampsASlidTitle) {
  doc::Block b = block_at(0, 0, 20, 4);
  b.title = label("T", doc::LabelSide::Top, 140);
  BlockShape{{}, &b, false}.render_ng(ShapeMode::Resized{{-150, 0}, ResizeMode::RightBottom}, f.ctx());
  const Rect box = f.all<paint::WrappedTextOp>().at(0).rect;
  EXPECT_LE(box.max.x, 150.0f + 1e-3f);
  EXPECT_EQ(b.title.offset.to_pixels(), 140.0f);  // stored offset untouched
}

TEST_F(BlockDrawing, SelectionShowsPlaceholderHandlesAndLock) {
  doc::Block b = block_at(0, 0, 20, 20);
  // The type label is empty and offset 12 px, so selection draws the "Add type" placeholder
  // starting at x 12; the empty title still draws, as an empty text.
  b.type_label = label("", doc::LabelSide::Top, 12);
  b.locked = true;
  BlockShape{{}, &b, false}.render_ng(ShapeMode::Selected{false}, f.ctx());
  EXPECT_EQ(f.texts(), (std::vector<std::string>{"", "Add type"}));
  EXPECT_FLOAT_EQ(f.box_of("Add type")->min.x, 12.0f);
  const auto discs = f.all<paint::DiscOp>();
  // A 20 by 20 cell block is 300 px square, so the four handles run from (0, 0) to (300, 300), all
  // in the selection colour.
  ASSERT_EQ(discs.size(), 4u);
  for (const auto& d : discs) EXPECT_EQ(d.stroke, f.theme.resolve(paint::role::SELECTION_HANDLE));
  EXPECT_EQ(discs[0].center, (geom::Pos2{0, 0}));
  EXPECT_EQ(discs[3].center, (geom::Pos2{300, 300}));
  const auto images = f.all<paint::ImageOp>();
  ASSERT_EQ(images.size(), 1u);
  // The padlock is drawn as one 12 px square image just inside the top-right corner.
  EXPECT_EQ(images[0].rect, (Rect{{278.25f, 9.75f}, {290.25f, 21.75f}}));

  // Quiet: no placeholder. Unlocked: no padlock.
  f.clear();
  b.locked = false;
  BlockShape{{}, &b, false}.render_ng(ShapeMode::Selected{true}, f.ctx());
  EXPECT_EQ(f.texts(), (std::vector<std::string>{""}));
  EXPECT_TRUE(f.all<paint::ImageOp>().empty());
}

TEST_F(BlockDrawing, MovedBlockShowsLiveOutlineAndSnappedFrame) {
  doc::Block b = block_at(0, 0, 4, 4);
  b.title = label("M");
  // A 60 px block moved by (7, 23): the live outline follows the raw offset, while the frame
  // rounds each offset to the nearest cell. That gives 7 → 0 and 23 → 30, since 23 / 15 ≈ 1.53
  // rounds to 2 cells.
  BlockShape{{}, &b, false}.render_ng(ShapeMode::Moved{{7, 23}}, f.ctx());
  const auto rects = f.all<paint::RectOp>();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].rect, (Rect{{7, 23}, {67, 83}}));
  EXPECT_EQ(rects[1].rect, (Rect{{0, 30}, {60, 90}}));
}

TEST_F(BlockDrawing, DraggingALabelPicksItsSideByThirds) {
  // In a 135 px tall block the thirds split at y 45 and 90.
  doc::Block b = block_at(0, 0, 20, 9);  // 300 x 135
  b.title = label("Title", doc::LabelSide::Top);
  b.type_label = label("Type", doc::LabelSide::Top);
  // The title is dropped at y 100, below 90, so it moves to the bottom and its text starts at the
  // bottom edge, y 135.
  BlockShape{{}, &b, false}.render_ng(ShapeMode::TitleDragged{{10, 100}}, f.ctx());
  auto texts = f.all<paint::WrappedTextOp>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].anchor, paint::TOP_CENTER);  // below the lower third: Bottom
  EXPECT_FLOAT_EQ(texts[0].rect.min.y, 135);
  const auto guide = f.all<paint::PathOp>();
  ASSERT_EQ(guide.size(), 1u);
  // The guide is one horizontal line across the full width at half height, 67.5 px.
  EXPECT_EQ(guide[0].points, (std::vector<geom::Pos2>{{0, 67.5f}, {300, 67.5f}}));

  f.clear();
  // The type label is dropped at y 60, between 45 and 90, so it lands in the middle third.
  BlockShape{{}, &b, false}.render_ng(ShapeMode::TypeDragged{{0, 60}}, f.ctx());
  texts = f.all<paint::WrappedTextOp>();
  EXPECT_EQ(texts[1].anchor, paint::LEFT_MIDDLE);  // the middle third: Center
}

TEST_F(BlockDrawing, DoubleFrameForBlocksThatHoldBlocks) {
  doc::Block b = block_at(0, 0, 4, 4);
  b.role = doc::Role::Accent3;
  BlockShape{{}, &b, true}.render_ng(ShapeMode::Plain{}, f.ctx());
  const auto rects = f.all<paint::RectOp>();
  ASSERT_EQ(rects.size(), 2u);
  // With true passed, a 60 px block gets a second outline inset 3.75 px on each side.
  EXPECT_EQ(rects[1].rect, (Rect{{3.75f, 3.75f}, {56.25f, 56.25f}}));
  // The role's colour is checked against a fixed theme colour role.
  EXPECT_EQ(rects[0].color, f.theme.resolve(paint::ColorRole{11}));
  // The packed outline flags for another role, with the flag set, must match this fixed value.
  EXPECT_EQ(render::block_outline_flags(doc::Role::Accent8, true), (16u << 16) | (1u << 8));
}

// The halving search against a plain scan: ascending lists (as the index
// builds them), shuffled ones and ids that are absent.
TEST(BlockShapePins, FindPinAgreesWithAPlainScan) {
  // A fixed seed keeps every run's pin list the same from one test run to the next.
  std::mt19937 random(11);
  for (int run = 0; run < 200; ++run) {
    shape::BlockShape block;
    std::vector<std::uint32_t> ids;
    // Keeps each id from 1 to 59 with a chance of about one in three, so lists vary in length and
    // may be empty.
    for (std::uint32_t id = 1; id < 60; ++id)
      if (random() % 3 == 0) ids.push_back(id);
    // Odd runs shuffle the list, and even runs keep it ascending; `find_pin` must agree with the
    // scan in both cases.
    if (run % 2 == 1) std::shuffle(ids.begin(), ids.end(), random);
    for (const std::uint32_t id : ids) block.pins.push_back({doc::PinId{id}, nullptr});
    // Probing 0 to 61 covers ids below, between and above the ones stored.
    for (std::uint32_t id = 0; id < 62; ++id) {
      const auto plain = std::find_if(block.pins.begin(), block.pins.end(),
                                      [&](const shape::BlockPin& p) { return p.id == doc::PinId{id}; });
      // The comparison is by pointer, so `find_pin` must return the element inside `pins` itself.
      const shape::BlockPin* want = plain == block.pins.end() ? nullptr : &*plain;
      ASSERT_EQ(block.find_pin(doc::PinId{id}), want) << "run " << run << " pin " << id;
    }
  }
}

// The slots a pin's move supposes, counted with the stored slots' shift,
// against every pin's anchor on the block as the move leaves it: equal,
// and only the moved pin supposed where the shift stays. Blocks of random
// heights, short ones among them, with random pins and moves.
TEST(BlockShapePins, SlotsOnceMovedPutEveryPinWhereTheMoveDoes) {
  std::mt19937 random(5);
  const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  int rides = 0;  // runs whose move changes the shift
  for (int run = 0; run < 300; ++run) {
    // Heights of 4, 7 or 10 cells, each four plus a multiple of three, so some blocks are short.
    doc::Block b = block_at(2, 3, 6, 4 + below(3) * 3);
    const Rect r = shape::world_rect(b.rect);
    std::vector<doc::Pin> records(1 + below(4));
    // One to four pins, each on the East or West side at a slot index from 0 to 5; two pins may
    // share a slot.
    for (doc::Pin& pin : records) pin.slot = {below(2) == 0 ? doc::PinSide::East : doc::PinSide::West, below(6)};
    BlockShape now{{}, &b, false};
    for (std::uint32_t i = 0; i < records.size(); ++i) now.pins.push_back({doc::PinId{3 + i}, &records[i]});
    const std::uint32_t k = below(static_cast<std::uint32_t>(records.size()));
    const doc::PinId moved{3 + k};
    const doc::PinSlot slot{below(2) == 0 ? doc::PinSide::East : doc::PinSide::West, below(6)};
    // `after` is the block as the move leaves it: the same pins with only the moved one's slot
    // replaced.
    std::vector<doc::Pin> after_records = records;
    after_records[k].slot = slot;
    BlockShape after{{}, &b, false};
    for (std::uint32_t i = 0; i < records.size(); ++i) after.pins.push_back({doc::PinId{3 + i}, &after_records[i]});

    const auto supposed = now.slots_once_moved(r, moved, slot);
    // The shift comes from the range of stored slots and the block's height in pixels; comparing
    // it before and after tells whether the move changes it.
    const auto shift = [&](const BlockShape& s) {
      return shape::resize_pin_shift(s.slot_range().first, s.slot_range().second, r.height());
    };
    // When the shift is unchanged, only the moved pin is supposed to move, and its supposed anchor
    // must equal its real anchor after the move.
    if (shift(now) == shift(after)) {
      EXPECT_EQ(supposed, (std::vector<std::pair<doc::PinId, doc::PinSlot>>{{moved, slot}})) << "run " << run;
      EXPECT_EQ(now.anchor_point_at(r, slot), *after.anchor_point_with_rect(r, moved)) << "run " << run;
      continue;
    }
    ++rides;
    // When the shift changes, every pin is listed, and each one's supposed slot must keep its side
    // and give the anchor it really has after the move.
    ASSERT_EQ(supposed.size(), records.size()) << "run " << run;
    for (const auto& [id, at] : supposed) {
      EXPECT_EQ(at.side, after.find_pin(id)->pin->slot.side) << "run " << run;
      EXPECT_EQ(now.anchor_point_at(r, at), *after.anchor_point_with_rect(r, id))
          << "run " << run << " pin " << id.value;
    }
  }
  // Guards that the random cases include at least one move that changes the shift.
  EXPECT_GT(rides, 0);
}

}  // namespace
}  // namespace quernel::editor
