/*
 * Tests the icon and image edits through a session over built documents. Icon boxes are compared
 * exactly against stored values. set_icon and delete_icon are checked for filing the payload once,
 * skipping repeats and ignoring the lock. Image placement is checked for its clicked and dragged
 * boxes, its unsnapped storage and its refusal of boxes off the screen range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/assets_icon.h"
#include "editor/edit/assets_image.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;

// NaN and infinity feed the checks that must treat non-finite sizes as 1 and non-finite boxes as
// refused.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Two distinct payloads, one SVG with UTF-8 text and one PNG, so a second set_icon files new bytes
// under a different hash.
const doc::Asset kFirst = doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("<svg width='1'/>")));
const doc::Asset kSecond = doc::Asset::png(doc::SharedBytes::copy_of(std::string_view("\x89PNG\r\n\x1a\n", 8)));

// Builds a screen rect straight from raw FracVal values, so expectations compare exact stored
// values rather than pixel conversions.
doc::ScreenRect raw_rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  return doc::ScreenRect{{doc::FracVal{x}, doc::FracVal{y}}, {doc::FracVal{w}, doc::FracVal{h}}};
}

// The asset op-code's hash, or the block op-code's icon, of a pushed op.
bool files(const doc::OpCodes& op, const doc::Asset& asset) {
  // True only for an Asset op-code whose hash is the payload's own and whose asset equals it.
  const auto* filed = std::get_if<doc::OpCodes::Asset>(&op.op);
  return filed != nullptr && filed->hash == asset.hash() && filed->asset == asset;
}

// The cases compare exact stored values to pin the single-precision rounding; the near checks
// after them confirm the first box reads as 18 px and 54 px.
TEST(IconBox, IsTheCentredSquareFormedInSinglePrecision) {
  struct Case {
    doc::GridRect block;
    doc::ScreenRect box;
  };
  // The last case has a zero-width block, so the shorter side and the box size are both 0.
  const std::vector<Case> cases = {
      // 150 x 90 px: 54 px square centred at (75, 45); y comes out at
      // 17.999998 px, the far edges where the drawing puts them.
      {cells(0, 0, 10, 6), raw_rect(805306368, 301989856, 905969664, 905969664)},
      // 105 x 135 px at (45, -30): a 63 px square centred at (97.5, 37.5).
      {cells(3, -2, 7, 9), raw_rect(1107296256, 100663264, 1056964608, 1056964608)},
      {cells(5, 5, 0, 4), raw_rect(1258291200, 1761607680, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(icon_box(c.block), c.box) << doc::debug_text(c.block);
  }
  const doc::ScreenRect box = icon_box(cells(0, 0, 10, 6));
  EXPECT_NEAR(box.top_left.y.to_pixels(), 18.0, 0.01);
  EXPECT_NEAR(box.size.w.to_pixels(), 54.0, 0.01);
}

TEST(SetIcon, FilesThePayloadOnceAndReplacesTheIconInPlace) {
  Session session(DocBuilder().locked_block(1, 0, cells(0, 0, 10, 6), "Adder").build());
  // Builds an edit that sets block 1's icon to the given payload; the asset is captured by
  // reference, so it must outlive each push.
  const auto set = [](const doc::Asset& asset) {
    return [&asset](doc::DocView view, doc::CommitBuilder& b) { set_icon(view.doc, doc::BlockId{1}, asset, b); };
  };
  const doc::Icon first{kFirst.hash(), icon_box(cells(0, 0, 10, 6))};

  const auto ops = session.apply(set(kFirst));  // the lock does not matter
  ASSERT_TRUE(folded(ops));
  ASSERT_EQ(ops->size(), 2u);
  EXPECT_TRUE(files((*ops)[0], kFirst));
  EXPECT_EQ((*ops)[1], doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Icon{first}));
  EXPECT_EQ(session.document().block(doc::BlockId{1})->icon, first);

  EXPECT_TRUE(session.push(set(kFirst)).empty());  // the same picture again

  // The block is copied so the check below can require that only the icon's asset changes and
  // every other field, box included, stays.
  const doc::Block before = *session.document().block(doc::BlockId{1});
  const auto second = session.apply(set(kSecond));
  ASSERT_TRUE(folded(second));
  ASSERT_EQ(second->size(), 2u);
  EXPECT_TRUE(files((*second)[0], kSecond));
  doc::Block expected = before;
  expected.icon.asset = kSecond.hash();
  EXPECT_EQ(*session.document().block(doc::BlockId{1}), expected);
  // The first payload stays filed after it is replaced, since nothing removes payloads.
  EXPECT_NE(session.document().asset(kFirst.hash()), nullptr);

  // The payload is held now: a block resized since gets only the update.
  ASSERT_TRUE(folded(session.fold({doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Rect{cells(0, 0, 12, 6)})})));
  // The payload is already held, so only the block update is pushed; the resize moved the box, so
  // the update is not skipped.
  EXPECT_EQ(narrate(session.push(set(kFirst))), (std::vector<std::string>{"block b1 update"}));
}

TEST(SetIcon, PushesNothingForAnAbsentBlockOrABoxOffTheScreenRange) {
  // Centred 1 150 000 cells out, the icon passes 2^24 px.
  Session session(DocBuilder().block(1, 0, cells(1000000, 0, 300000, 6)).build());
  // Block 1's icon box leaves the screen range, and blocks 2 and ROOT are not in the built
  // document, so every push stays empty.
  for (const doc::BlockId block : {doc::BlockId{1}, doc::BlockId{2}, doc::ROOT}) {
    EXPECT_TRUE(session.push([&](doc::DocView view, doc::CommitBuilder& b) {
      set_icon(view.doc, block, kFirst, b);
    }).empty()) << block.value;
  }
}

TEST(DeleteIcon, ClearsTheIconAndKeepsThePayload) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 10, 6)).block(2, 0, cells(20, 0, 10, 6)).build());
  const auto remove = [](doc::BlockId block) {
    return [block](doc::DocView view, doc::CommitBuilder& b) { delete_icon(view.doc, block, b); };
  };
  ASSERT_TRUE(folded(session.apply(
      [](doc::DocView view, doc::CommitBuilder& b) { set_icon(view.doc, doc::BlockId{1}, kFirst, b); })));

  const auto ops = session.apply(remove(doc::BlockId{1}));
  ASSERT_TRUE(folded(ops));
  // Exactly one op-code: deleting never pushes anything for the payload.
  EXPECT_EQ(*ops, (std::vector<doc::OpCodes>{doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Icon{doc::Icon{}})}));
  ASSERT_NE(session.document().block(doc::BlockId{1}), nullptr);
  EXPECT_EQ(session.document().block(doc::BlockId{1})->icon, doc::Icon{});
  EXPECT_NE(session.document().asset(kFirst.hash()), nullptr);

  // Block 1's icon is already cleared, block 2 never had one and block 9 is not in the document,
  // so each removal pushes nothing.
  for (const doc::BlockId block : {doc::BlockId{1}, doc::BlockId{2}, doc::BlockId{9}})
    EXPECT_TRUE(session.push(remove(block)).empty()) << block.value;
}

TEST(Image, ClickedAndDraggedBoxes) {
  struct Case {
    std::string name;
    Placement placement;
    geom::Rect box;
  };
  const auto rect = [](float x0, float y0, float x1, float y1) { return geom::Rect{{x0, y0}, {x1, y1}}; };
  const auto click = [](float x, float y, float w, float h) { return Placement::Clicked{{x, y}, {w, h}}; };
  // Each click scales the longer side to 120 px about the point: 10 by 30 gives k = 4 and half
  // (20, 60); a NaN width counts as 1 against 20, giving k = 6 and half (3, 60).
  const std::vector<Case> cases = {
      {"longer side 120 px", click(150, 75, 40, 20), rect(90, 45, 210, 105)},
      {"portrait", click(0, 0, 10, 30), rect(-20, -60, 20, 60)},
      {"below 1 px both ways", click(0, 0, 0.5f, 0.25f), rect(-30, -15, 30, 15)},
      {"no size", click(10, 10, 0, 0), rect(10, 10, 10, 10)},
      {"NaN width counts as 1", click(0, 0, kNaN, 20), rect(-3, -60, 3, 60)},
      {"infinite width counts as 1", click(0, 0, kInf, 10), rect(-6, -60, 6, 60)},
      {"negative sizes count as 1", click(0, 0, -40, -5), rect(-60, -60, 60, 60)},
      {"dragged", Placement::Dragged{rect(12.5f, 30, 112.5f, 80)}, rect(12.5f, 30, 112.5f, 80)},
      {"dragged corner-reversed", Placement::Dragged{rect(112.5f, 80, 12.5f, 30)}, rect(12.5f, 30, 112.5f, 80)},
  };
  for (const Case& c : cases) EXPECT_EQ(placed_box(c.placement), c.box) << c.name;

  // Stored unsnapped: x, y and the corner differences.
  Session session(DocBuilder().build());
  const auto ops = session.push([&](doc::DocView view, doc::CommitBuilder& b) {
    image(view.doc, Scope::root(), Placement::Dragged{rect(12.5f, 30, 112.5f, 80)}, doc::ImageId{4}, kFirst, b);
  });
  // Two op-codes: the payload filing, since the fresh document lacks it, then the create checked
  // below.
  ASSERT_EQ(ops.size(), 2u);
  const doc::Image expected{doc::ROOT, kFirst.hash(), raw_rect(209715200, 503316480, 1677721600, 838860800)};
  EXPECT_EQ(ops[1], doc::op::create(doc::ImageId{4}, expected));
}

TEST(Image, FilesNewBytesOnceAndPlacesEveryCopyThroughThem) {
  Session session(DocBuilder().locked_block(1, 0, cells(0, 0, 20, 20)).build());
  const auto place = [](doc::ImageId id) {
    return [id](doc::DocView view, doc::CommitBuilder& b) {
      // Inside a locked block: image tests no lock.
      image(view.doc, Scope::of_block(doc::BlockId{1}), Placement::Clicked{{150, 75}, {40, 20}}, id, kSecond, b);
    };
  };
  const auto first = session.apply(place(doc::ImageId{1}));
  ASSERT_TRUE(folded(first));
  ASSERT_EQ(first->size(), 2u);
  EXPECT_TRUE(files((*first)[0], kSecond));
  // The first placement filed the PNG bytes and has folded, so the second pushes only its create.
  const auto second = session.apply(place(doc::ImageId{2}));
  ASSERT_TRUE(folded(second));
  EXPECT_EQ(narrate(*second), (std::vector<std::string>{"image i2 create"}));
  const doc::Document& document = session.document();
  // Both images end up owned by block 1 and point at a payload the document holds.
  for (const doc::ImageId id : {doc::ImageId{1}, doc::ImageId{2}}) {
    ASSERT_NE(document.image(id), nullptr);
    EXPECT_EQ(document.image(id)->owner, doc::BlockId{1});
    EXPECT_NE(document.asset(document.image(id)->asset), nullptr);
  }
}

TEST(Image, PushesNothingForABoxOffTheScreenRange) {
  Session session(DocBuilder().build());
  // A click 2e7 px out, non-finite click points, a dragged corner at 3e7 px and a NaN corner: each
  // is off the range or not finite and must leave the builder empty.
  const std::vector<Placement> placements = {
      Placement::Clicked{{2e7f, 0}, {40, 20}},
      Placement::Clicked{{kNaN, 0}, {40, 20}},
      Placement::Clicked{{kInf, 0}, {40, 20}},
      Placement::Dragged{geom::Rect{{0, 0}, {3e7f, 10}}},
      Placement::Dragged{geom::Rect{{0, kNaN}, {10, 10}}},
  };
  for (const Placement& placement : placements) {
    EXPECT_TRUE(session.push([&](doc::DocView view, doc::CommitBuilder& b) {
      image(view.doc, Scope::root(), placement, doc::ImageId{1}, kFirst, b);
    }).empty()) << debug_text(placed_box(placement));
  }
}

}  // namespace
}  // namespace quernel::editor::edit
