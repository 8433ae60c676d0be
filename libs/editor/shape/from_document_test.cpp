/*
 * Builds a small document by hand, indexes it, and checks that each shape builder borrows what the
 * document holds and returns nothing for absent ids.
 */
#include "editor/shape/from_document.h"

#include <gtest/gtest.h>

#include "editor/testing/print.h"

namespace quernel::editor::shape {
namespace {

// Shorthand for a document fraction value given in pixels.
doc::FracVal px(float v) { return doc::FracVal::from_pixels(v); }

TEST(ShapesFromDocument, BorrowWhatTheDocumentHolds) {
  doc::Content c;
  doc::Block outer;
  outer.rect = {{0, 0}, {20, 20}};
  c.put(doc::BlockId{1}, outer);
  doc::Block inner;
  // Naming block 1 as parent makes block 2 its child in the index, which is what sets block 1's
  // child-block flag.
  inner.parent = doc::BlockId{1};
  c.put(doc::BlockId{2}, inner);
  doc::Block with_icon;
  const doc::Asset picture = doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("<svg/>")));
  c.assets.set(picture.hash(), picture);
  // The icon sits at (3, 4) with a size of 10 by 20, so its world rectangle runs to (13, 24).
  with_icon.icon = {picture.hash(), {{px(3), px(4)}, {px(10), px(20)}}};
  c.put(doc::BlockId{3}, with_icon);
  // The pins go in as 9, 4, 6, but the shape lists them by ascending id: 4 first, 9 last.
  for (const std::uint32_t id : {9u, 4u, 6u}) {
    doc::Pin p;
    p.owner = doc::BlockId{1};
    c.put(doc::PinId{id}, p);
  }
  doc::Image orphan;  // its asset is not filed
  // Only the hash is kept; the asset itself is never added to `c.assets`.
  orphan.asset = doc::Asset::png(doc::SharedBytes::copy_of(std::string_view("x"))).hash();
  // Placed at (1, 2) with a size of 3 by 4, the image's rectangle runs to (4, 6).
  orphan.rect = {{px(1), px(2)}, {px(3), px(4)}};
  c.put(doc::ImageId{5}, orphan);
  doc::Text text;
  text.text = "measured";
  c.put(doc::TextId{7}, text);
  const doc::Document document(std::move(c));
  const doc::DocIndex index = doc::DocIndex::of(document);
  const doc::DocView view{document, index};

  const auto block = block_shape(view, doc::BlockId{1});
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->has_child_block);
  ASSERT_EQ(block->pins.size(), 3u);
  EXPECT_EQ(block->pins[0].id, doc::PinId{4});
  EXPECT_EQ(block->pins[2].id, doc::PinId{9});
  EXPECT_FALSE(block_shape(view, doc::BlockId{2})->has_child_block);
  // No block 8 was put, so the lookup gives nothing.
  EXPECT_FALSE(block_shape(view, doc::BlockId{8}));

  EXPECT_FALSE(icon_artwork(view, doc::BlockId{1}));  // no icon
  const auto icon = icon_artwork(view, doc::BlockId{3});
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->rect, (geom::Rect{{3, 4}, {13, 24}}));
  EXPECT_EQ(icon->asset, document.asset(picture.hash()));

  const auto image = image_artwork(view, doc::ImageId{5});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->asset, nullptr);
  EXPECT_EQ(image->rect, (geom::Rect{{1, 2}, {4, 6}}));

  presentation::TextExtents extents;
  // An empty cache gives no extent; after inserting one for text 7 and its current text, the 5 by
  // 2 extent comes back.
  EXPECT_FALSE(text_shape(view, doc::TextId{7}, extents)->extent);
  extents.insert(doc::TextId{7}, *document.text(doc::TextId{7}), {5, 2});
  EXPECT_EQ(text_shape(view, doc::TextId{7}, extents)->extent, (doc::GridSize{5, 2}));
  // Id 5 belongs only to an image, so asking for a pin with that number finds nothing.
  EXPECT_FALSE(port_shape(view, doc::PinId{5}));
  EXPECT_EQ(port_shape(view, doc::PinId{6})->id, doc::PinId{6});
  // The document holds no areas at all.
  EXPECT_FALSE(area_shape(view, doc::AreaId{1}));
}

}  // namespace
}  // namespace quernel::editor::shape
