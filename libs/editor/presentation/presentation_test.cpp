/*
 * Tests the presentation caches through their public calls. It covers accent precedence per scope
 * and the stamp check in refresh_accents, the text-extent cache's validity and its revision
 * numbers, and geometry lookup by route id.
 */
#include "editor/presentation/presentation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::editor::presentation {
namespace {

// A bare wire with only its owner, end pins and role set, which is all the accent code reads.
doc::Route wire(doc::BlockId owner, std::uint32_t from, std::uint32_t to, doc::Role role) {
  doc::Route r;
  r.owner = owner;
  r.from = doc::PinId{from};
  r.to = doc::PinId{to};
  r.role = role;
  return r;
}

TEST(PinAccents, HighestRouteWinsPerScope) {
  doc::Content content;
  content.put(doc::BlockId{1}, doc::Block{});
  // Routes 3 and 5 share pin 11 in the root, and route 5 is set later, so its Accent2, stored as
  // 1, takes the pin.
  content.put(doc::RouteId{3}, wire(doc::ROOT, 10, 11, doc::Role::Accent4));
  content.put(doc::RouteId{5}, wire(doc::ROOT, 11, 12, doc::Role::Accent2));
  // Routes 6 and 7 are owned by block 1, so their pins are keyed under scope 1 only.
  content.put(doc::RouteId{6}, wire(doc::BlockId{1}, 20, 21, doc::Role::Accent0));
  content.put(doc::RouteId{7}, wire(doc::BlockId{1}, 10, 22, doc::Role::Accent8));
  const doc::Document document(std::move(content));

  Presentation p;
  p.refresh_accents(document);
  EXPECT_EQ(p.accents.stamp, document.stamp());
  const ShapeAccents root = p.shape_accents(std::nullopt);
  EXPECT_EQ(root.pin(doc::PinId{10}), 3);  // Accent4
  EXPECT_EQ(root.pin(doc::PinId{11}), 1);  // route 5 (Accent2) beats route 3
  // Pin 22 appears only on route 7 inside b1, so the root has no entry for it.
  EXPECT_EQ(root.pin(doc::PinId{22}), std::nullopt);  // only seen inside b1
  const ShapeAccents inside = p.shape_accents(doc::BlockId{1});
  // Pin 10 inside b1 is a different key from pin 10 in the root, so it holds Accent8, stored as 7,
  // rather than 3.
  EXPECT_EQ(inside.pin(doc::PinId{10}), 7);  // Accent8
  EXPECT_EQ(inside.pin(doc::PinId{20}), std::nullopt);  // Accent0: no accent
  EXPECT_EQ(inside.pin(doc::PinId{99}), std::nullopt);  // no entry
  // A ShapeAccents with no table answers nothing.
  EXPECT_EQ(ShapeAccents{}.pin(doc::PinId{10}), std::nullopt);

  // The same stamp keeps the table; another document rebuilds it whole.
  p.accents.table.clear();
  // The table is emptied behind the cache, and refreshing with the same document leaves it empty,
  // which shows the stamp check skips the rebuild.
  p.refresh_accents(document);
  EXPECT_TRUE(p.accents.table.empty());
  const doc::Document empty;
  // A different document has a different stamp, so the table is rebuilt from its routes, of which
  // it has none.
  p.refresh_accents(empty);
  EXPECT_EQ(p.accents.stamp, empty.stamp());
  EXPECT_EQ(p.shape_accents(std::nullopt).pin(doc::PinId{10}), std::nullopt);
}

TEST(TextExtentsCache, ValidWhileTextAndWidthStay) {
  doc::Text t;
  t.text = "hello";
  TextExtents extents;
  // An empty cache holds no extent for any text.
  EXPECT_FALSE(extents.valid_for(doc::TextId{1}, t));
  extents.insert(doc::TextId{1}, t, {4, 2});
  EXPECT_EQ(extents.valid_for(doc::TextId{1}, t), (doc::GridSize{4, 2}));
  EXPECT_FALSE(extents.valid_for(doc::TextId{2}, t));

  doc::Text changed = t;
  changed.text = "hellp";
  // The same width with one letter changed makes the entry stale.
  EXPECT_FALSE(extents.valid_for(doc::TextId{1}, changed));
  doc::Text widthed = t;
  widthed.width = doc::NonZeroU32::make(3);
  // The same text with a width set, where there was none, also makes it stale.
  EXPECT_FALSE(extents.valid_for(doc::TextId{1}, widthed));
  // Restored: valid again.
  EXPECT_EQ(extents.valid_for(doc::TextId{1}, t), (doc::GridSize{4, 2}));

  // Storing again under id 1 replaces the old entry; it does not add a second one.
  extents.insert(doc::TextId{1}, widthed, {3, 5});
  EXPECT_EQ(extents.valid_for(doc::TextId{1}, widthed), (doc::GridSize{3, 5}));
  doc::Text other_width = widthed;
  other_width.width = doc::NonZeroU32::make(4);
  EXPECT_FALSE(extents.valid_for(doc::TextId{1}, other_width));
  // The original record has no width, so it no longer matches the entry stored with width 3.
  EXPECT_FALSE(extents.valid_for(doc::TextId{1}, t));  // width cleared
}

// Every store or drop takes a number of its own, so that an index built
// from one copy's extents is never taken for another's with the same
// number of changes.
TEST(TextExtentsCache, RevisionChangesWithEveryStoreOrDrop) {
  doc::Text t;
  t.text = "hello";
  TextExtents a;
  TextExtents b;
  // An untouched cache reports revision 0.
  EXPECT_EQ(a.revision(), 0u);
  std::vector<std::uint64_t> seen{a.revision()};
  a.insert(doc::TextId{1}, t, {4, 2});
  seen.push_back(a.revision());
  // A copy carries its source's revision until either of them changes.
  const TextExtents copy = a;
  EXPECT_EQ(copy.revision(), a.revision());
  // This is b's first change, just as the earlier insert was a's first, yet the two must take
  // different numbers.
  b.insert(doc::TextId{1}, t, {4, 2});
  seen.push_back(b.revision());
  a.erase(doc::TextId{1});
  seen.push_back(a.revision());
  a.clear();
  seen.push_back(a.revision());
  std::sort(seen.begin(), seen.end());
  // After sorting, no two neighbours are equal, so all five revisions seen are distinct.
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "each change takes a new number";
}

TEST(RouteCache, LookupByRoute) {
  Presentation p;
  EXPECT_EQ(p.route(doc::RouteId{1}), nullptr);
  // Two cells give a geometry with a single edge.
  p.routes.geometry[doc::RouteId{1}] = RouteGeometry::through(std::vector<doc::GridPoint>{{0, 0}, {1, 0}});
  ASSERT_NE(p.route(doc::RouteId{1}), nullptr);
  EXPECT_EQ(p.route(doc::RouteId{1})->edges.size(), 1u);
}

}  // namespace
}  // namespace quernel::editor::presentation
