/*
 * Tests the per-scope hit index against what a drawing reports without it. A fixture document is
 * built with DocBuilder and lent, and its wires get geometry set by hand. Each test reads it
 * through `lent.reading`, where a second argument hands the drawing a prebuilt index. The checks
 * cover HitId tags and ordering, what from_drawing holds and the boxes it gives each entry, and
 * the closed, corner-order-free rule of query. They also check that candidates through an index
 * match filtering without one, and that CachedIndex rebuilds only when the scope or stamp changes.
 */
#include "editor/widget/hit/spatial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "doc/op_codes.h"
#include "editor/render/bounds.h"
#include "editor/shape/bounds.h"
#include "editor/testing/fixture.h"
#include "editor/testing/print.h"
#include "editor/widget/hit/hit_reach.h"
#include "editor/widget/testing/lent.h"
#include "editor/widget/wires/wire_ref.h"

namespace quernel::editor::widget {

// Defined in HitId's namespace so googletest finds it by argument lookup and prints failed HitId
// comparisons as tag and number instead of raw bytes.
void PrintTo(const HitId& id, std::ostream* os) { *os << "HitId(" << id.tag() << ", " << id.number() << ")"; }

namespace {

using doc::BlockId;
using doc::GridPoint;
using doc::RouteId;
using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::Lent;
using shape::ShapeId;

// The hash of a small SVG asset, which b2's icon refers to, so that the icon has artwork and
// from_drawing adds an icon entry.
const doc::AssetHash PICTURE = doc::Asset::svg(doc::SharedBytes::copy_of("<svg/>")).hash();

// Sorted by HitId's ordering, tag first and then number, because query's order is the tree's and
// means nothing. Expected lists must therefore be written in that order.
std::vector<HitId> ids_of(std::vector<Entry> entries) {
  std::vector<HitId> out;
  for (const Entry& e : entries) out.push_back(e.id);
  std::sort(out.begin(), out.end());
  return out;
}

// Keeps the first of each pair in the order given, so candidate lists can be compared order and
// all.
template <class Items>
auto keys_of(const Items& items) {
  std::vector<std::decay_t<decltype(items.front().first)>> out;
  for (const auto& item : items) out.push_back(item.first);
  return out;
}

doc::FracVal px(float v) { return doc::FracVal::from_pixels(v); }

// Spread over the root: blocks b1 (holding b9), b2 with an icon and b3 far
// off; root ports p4 and p5; text t1; images i1 and i2; area a1; wires r1
// (p4 to p5, labelled) and r2 (p5 to p4) with geometry, r3 without. Inside
// b1: block b9, port p6 and wire r4 with geometry.
Lent spread(std::vector<BlockId> path = {}) {
  // Cells are 15 px here (27 cells make 405 px), so the icon's box at (305, 5), 40 px wide, sits
  // at the block's own place of cells (20, 0).
  doc::Block with_icon;
  with_icon.rect = cells(20, 0, 4, 4);
  with_icon.icon = doc::Icon{PICTURE, {{px(305.0f), px(5.0f)}, {px(40.0f), px(40.0f)}}};
  doc::Image image;
  image.rect = {{px(0.0f), px(300.0f)}, {px(60.0f), px(30.0f)}};
  // A second image far from the rest, so that some queries keep only part of the scope.
  doc::Image far_image = image;
  far_image.rect = {{px(2000.0f), px(2000.0f)}, {px(10.0f), px(10.0f)}};
  doc::Area area;
  area.rect = cells(40, 20, 10, 10);
  area.title.name = "Zone";
  Lent lent(DocBuilder()
                .block(1, 0, cells(0, 0, 10, 10), "Outer")
                .block(9, 1, cells(2, 2, 3, 4))
                .put(BlockId{2}, with_icon)
                .block(3, 0, cells(100, 100, 4, 4))
                .pin(4, 0, {doc::PinSide::West, 0}, "", cells(0, 30, 3, 2))
                .pin(5, 0, {doc::PinSide::West, 1}, "", cells(60, 30, 3, 2))
                .pin(6, 1, {doc::PinSide::West, 0}, "", cells(40, 40, 3, 2))
                .text(1, 0)
                .put(doc::ImageId{1}, image)
                .put(doc::ImageId{2}, far_image)
                .put(doc::AreaId{1}, area)
                .route(1, 0, 4, 5)
                .route(2, 0, 5, 4)
                .route(3, 0, 4, 4)
                .route(4, 1, 9, 9)
                .label(1, 1, 0)
                .build(),
            std::move(path));
  // r3 is left without geometry, so from_drawing skips it. r4 lies inside b1 and is indexed only
  // when the path enters b1.
  auto& geometry = lent.presentation.routes.geometry;
  geometry[RouteId{1}] = presentation::RouteGeometry::through(std::vector<GridPoint>{{3, 31}, {30, 31}, {30, 50}});
  geometry[RouteId{2}] = presentation::RouteGeometry::through(std::vector<GridPoint>{{63, 31}, {80, 31}});
  geometry[RouteId{4}] = presentation::RouteGeometry::through(std::vector<GridPoint>{{1, 1}, {8, 1}});
  return lent;
}

// Kinds 0 to 5 in the order rect, port, text, area, image, icon. Every id here carries 7, the
// icon's being its block's.
TEST(HitId, TagsAreTheShapeKindsThenSixForAWire) {
  const std::pair<HitId, std::uint32_t> cases[] = {
      {HitId::of(ShapeId::rect(BlockId{7})), 0}, {HitId::of(ShapeId::port(doc::PinId{7})), 1},
      {HitId::of(ShapeId::text(doc::TextId{7})), 2}, {HitId::of(ShapeId::area(doc::AreaId{7})), 3},
      {HitId::of(ShapeId::image(doc::ImageId{7})), 4}, {HitId::of(ShapeId::icon(BlockId{7})), 5},
      {HitId::of(RouteId{7}), 6},
  };
  for (const auto& [id, tag] : cases) {
    EXPECT_EQ(id.tag(), tag);
    EXPECT_EQ(id.number(), 7u);
  }
}

// At the root, b9, p6 and r4 belong to b1's interior and r3 has no geometry. That leaves 3 blocks,
// 2 ports, 1 text, 1 area, 2 images, 1 icon and 2 wires, 12 in all.
TEST(SpatialIndex, HoldsEveryShapeAreaIconAndWireWithGeometry) {
  Lent lent = spread();
  lent.reading([](const Drawing& d) {
    const SpatialIndex index = SpatialIndex::from_drawing(d);
    const float big = 1e9f;
    // The expected list is written in ids_of's order, tag then number.
    EXPECT_EQ(ids_of(index.query({{-big, -big}, {big, big}})),
              (std::vector<HitId>{HitId::of(ShapeId::rect(BlockId{1})), HitId::of(ShapeId::rect(BlockId{2})),
                                  HitId::of(ShapeId::rect(BlockId{3})), HitId::of(ShapeId::port(doc::PinId{4})),
                                  HitId::of(ShapeId::port(doc::PinId{5})), HitId::of(ShapeId::text(doc::TextId{1})),
                                  HitId::of(ShapeId::area(doc::AreaId{1})), HitId::of(ShapeId::image(doc::ImageId{1})),
                                  HitId::of(ShapeId::image(doc::ImageId{2})), HitId::of(ShapeId::icon(BlockId{2})),
                                  HitId::of(RouteId{1}), HitId::of(RouteId{2})}));
    EXPECT_EQ(index.size(), 12u);

    // Each box is the shape's or the wire's own estimate, grown as far as
    // hit tests reach its pins and labels.
    for (const Entry& e : index.query({{-big, -big}, {big, big}})) {
      // A shape's entry must equal its hit bounds computed afresh from the drawing's own shape. A
      // wire's entry must equal its route hit bounds from the same geometry.
      if (const ShapeId* id = e.id.shape()) {
        const auto shape = d.shape(*id);
        ASSERT_TRUE(shape) << debug_text(*id);
        EXPECT_EQ(e.box, shape_hit_bounds(*shape, shape::shape_bounds_at(*shape, shape->gui_rect()))) << debug_text(*id);
      } else {
        const auto wire = d.auto_route(*e.id.route());
        const auto* geometry = d.presentation.route(*e.id.route());
        EXPECT_EQ(e.box, route_hit_bounds(*wire, *geometry, render::route_bounds(WireRef::of(*wire).ref(), *geometry)));
      }
    }
  });
}

// One entry spanning x 10 to 30 and y 20 to 40, probed on, across and just past its edges.
TEST(SpatialIndex, QueriesAreInclusiveAndTakeCornersInEitherOrder) {
  const geom::Rect box{{10.0f, 20.0f}, {30.0f, 40.0f}};
  const SpatialIndex index = SpatialIndex::of_entries({{HitId::of(RouteId{1}), box}});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The smallest float above 30, so a query starting there lies strictly right of the box and must
  // miss, while one at 30 meets it.
  const float past = std::nextafter(30.0f, 100.0f);
  struct Case {
    const char* what;
    geom::Rect query;
    bool hit;
  };
  const Case cases[] = {
      {"inside", {{15.0f, 25.0f}, {16.0f, 26.0f}}, true},
      {"a point on the right edge", {{30.0f, 30.0f}, {30.0f, 30.0f}}, true},
      {"a point on a corner", {{10.0f, 20.0f}, {10.0f, 20.0f}}, true},
      {"touching the left edge from outside", {{0.0f, 25.0f}, {10.0f, 26.0f}}, true},
      {"just past the right edge", {{past, 25.0f}, {50.0f, 26.0f}}, false},
      {"corners swapped", {{16.0f, 26.0f}, {15.0f, 25.0f}}, true},
      {"other corners", {{50.0f, 25.0f}, {25.0f, 50.0f}}, true},
      {"covering it", {{0.0f, 0.0f}, {100.0f, 100.0f}}, true},
      {"below it", {{10.0f, 41.0f}, {30.0f, 50.0f}}, false},
      {"a NaN corner", {{nan, 25.0f}, {50.0f, 26.0f}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(index.query(c.query).size(), c.hit ? 1u : 0u) << c.what;
  // An index with no entries has a tree but answers nothing. A default-built one has no tree at
  // all and answers nothing either.
  EXPECT_TRUE(SpatialIndex::of_entries({}).query({{-1e9f, -1e9f}, {1e9f, 1e9f}}).empty());
  EXPECT_TRUE(SpatialIndex{}.query(box).empty());
}

// With an index the candidates are the scope's own answer without one,
// kept to what lies near the rectangle, in the same order.
TEST(SpatialIndex, CandidatesAgreeWithAndWithoutTheIndex) {
  // Once at the root and once inside b1, so both scopes' entries are checked.
  for (const std::vector<BlockId>& path : {std::vector<BlockId>{}, std::vector<BlockId>{BlockId{1}}}) {
    Lent lent = spread(path);
    const SpatialIndex index = lent.reading([](const Drawing& d) { return SpatialIndex::from_drawing(d); });
    const geom::Rect queries[] = {
        {{50.0f, 50.0f}, {60.0f, 60.0f}},       {{60.0f, 60.0f}, {50.0f, 50.0f}},
        {{300.0f, 0.0f}, {310.0f, 470.0f}},     {{-1e9f, -1e9f}, {1e9f, 1e9f}},
        {{1e9f, 1e9f}, {-1e9f, -1e9f}},         {{700.0f, 330.0f}, {705.0f, 335.0f}},
        {{5000.0f, 5000.0f}, {5001.0f, 5001.0f}}, {{0.0f, 400.0f}, {900.0f, 400.0f}},
    };
    // Some queries keep a part of the scope, neither nothing nor all.
    bool narrowed = false;
    // Nested readings: `whole` has no index and yields every shape and wire, while `d` reads
    // through `index`. The outer list is filtered by the same hit bounds and closed intersection
    // the index applies, and compared with the inner list in order.
    lent.reading([&](const Drawing& whole) {
      lent.reading([&](const Drawing& d) {
        for (const geom::Rect& q : queries) {
          SCOPED_TRACE(geom::debug_text(q));
          std::vector<ShapeId> near;
          for (const auto& [id, shape] : whole.shape_candidates(q))
            if (shape_hit_bounds(shape, shape::shape_bounds_at(shape, shape.gui_rect())).intersects(geom::Rect{
                    {std::min(q.min.x, q.max.x), std::min(q.min.y, q.max.y)},
                    {std::max(q.min.x, q.max.x), std::max(q.min.y, q.max.y)}}))
              near.push_back(id);
          EXPECT_EQ(keys_of(d.shape_candidates(q)), near);
          // Set once a query keeps some shapes but fewer than the scope holds, so the comparisons
          // are not all trivially empty or full.
          narrowed = narrowed || (!near.empty() && near.size() < whole.shapes().size());

          std::vector<RouteId> near_wires;
          for (const auto& [id, wire] : whole.route_candidates(q)) {
            const auto* geometry = whole.presentation.route(id);
            if (geometry != nullptr &&
                route_hit_bounds(wire, *geometry, render::route_bounds(WireRef::of(wire).ref(), *geometry))
                    .intersects({{std::min(q.min.x, q.max.x), std::min(q.min.y, q.max.y)},
                                 {std::max(q.min.x, q.max.x), std::max(q.min.y, q.max.y)}}))
              near_wires.push_back(id);
          }
          EXPECT_EQ(keys_of(d.route_candidates(q)), near_wires);
        }
      }, &index);
    });
    EXPECT_TRUE(narrowed);
  }
}

// The index holds areas, icons and wires, yet shape_candidates hands back only shapes that resolve
// in the drawing.
TEST(SpatialIndex, CandidatesNeverAnAreaIconOrWireAndOnlyShapesThatResolve) {
  Lent lent = spread();
  const SpatialIndex index = lent.reading([](const Drawing& d) { return SpatialIndex::from_drawing(d); });
  // Everything near the icon of b2 and the area: only b2 itself is a shape.
  lent.reading([](const Drawing& d) {
    // This box lies on b2's icon, yet the icon entry is not handed back as a shape candidate, only
    // b2's rect.
    EXPECT_EQ(keys_of(d.shape_candidates({{310.0f, 10.0f}, {320.0f, 20.0f}})),
              (std::vector<ShapeId>{ShapeId::rect(BlockId{2})}));
    // The area spans 600 to 750 px on x and 300 to 450 px on y, so this box lies inside it, and
    // still nothing comes back.
    EXPECT_TRUE(d.shape_candidates({{660.0f, 360.0f}, {670.0f, 370.0f}}).empty());
  }, &index);
  // An index built before a block went stale answers without it.
  lent.document = *lent.document.try_apply(doc::Commit{"drop", {doc::op::remove(BlockId{3})}});
  lent.reading([](const Drawing& d) {
    EXPECT_TRUE(d.shape_candidates({{1500.0f, 1500.0f}, {1510.0f, 1510.0f}}).empty());
  }, &index);
}

TEST(CachedIndex, KeyedOnScopeAndStamp) {
  // b1 of 405 x 405 px at the root holds b2 of 45 x 45 px at (45, 45).
  Lent lent{DocBuilder().block(1, 0, cells(0, 0, 27, 27)).block(2, 1, cells(3, 3, 3, 3)).build()};
  CachedIndex cache;
  const geom::Rect probe{{50.0f, 50.0f}, {60.0f, 60.0f}};
  const doc::DocStamp stamp = lent.document.stamp();
  // At the root only b1 meets the probe; b2 lies inside it and belongs to b1's scope.
  EXPECT_EQ(ids_of(cache.get(lent.index, lent.document, lent.scopes, lent.presentation).query(probe)),
            std::vector<HitId>{HitId::of(ShapeId::rect(BlockId{1}))});
  // Building the index reads the document without committing anything to it.
  EXPECT_EQ(lent.document.stamp(), stamp);

  // Entering b1, the document unchanged, indexes b1's interior.
  lent.scopes.push(BlockId{1});
  EXPECT_EQ(ids_of(cache.get(lent.index, lent.document, lent.scopes, lent.presentation).query(probe)),
            std::vector<HitId>{HitId::of(ShapeId::rect(BlockId{2}))});
  EXPECT_EQ(cache.scope, BlockId{1});

  // Asked again for the same scope and document, it hands back what it
  // built: a wire given geometry since is not in it.
  lent.scopes.pop();
  doc::Route wire;
  wire.from = wire.to = doc::PinId{3};
  lent.document = *lent.document.try_apply(
      doc::Commit{"wire", {doc::op::create(doc::PinId{3}, doc::Pin{}), doc::op::create(RouteId{4}, wire)}});
  lent.index.view(lent.document);
  lent.presentation.routes.stamp = lent.document.stamp();
  lent.presentation.routes.geometry[RouteId{4}] = presentation::RouteGeometry::through(std::vector<GridPoint>{{0, 0}, {1, 0}});
  const auto* before = &cache.get(lent.index, lent.document, lent.scopes, lent.presentation);
  // Only the geometry changes, with no commit and no change to the text extents, so the key still
  // matches.
  lent.presentation.routes.geometry[RouteId{4}] = presentation::RouteGeometry::through(std::vector<GridPoint>{{0, 0}, {1000, 0}});
  const SpatialIndex& again = cache.get(lent.index, lent.document, lent.scopes, lent.presentation);
  EXPECT_EQ(&again, before);
  // The new leg would reach about 15000 px. The cached index, built while the wire spanned one
  // cell, has nothing at 14000.
  EXPECT_TRUE(again.query({{14000.0f, -5.0f}, {14001.0f, 5.0f}}).empty());
}

TEST(CachedIndex, RebuildsAfterACommitWithoutBeingTold) {
  Lent lent{DocBuilder().block(1, 0, cells(0, 0, 3, 3)).build()};
  CachedIndex cache;
  const geom::Rect probe{{400.0f, 400.0f}, {410.0f, 410.0f}};
  EXPECT_TRUE(cache.get(lent.index, lent.document, lent.scopes, lent.presentation).query(probe).empty());
  doc::Block added;
  // Cells 26 to 28 span 390 to 420 px, so the probe at 400 to 410 lies inside the new block.
  added.rect = cells(26, 26, 2, 2);
  lent.document = *lent.document.try_apply(doc::Commit{"add", {doc::op::create(BlockId{2}, added)}});
  EXPECT_EQ(ids_of(cache.get(lent.index, lent.document, lent.scopes, lent.presentation).query(probe)),
            std::vector<HitId>{HitId::of(ShapeId::rect(BlockId{2}))});
  EXPECT_EQ(cache.stamp, lent.document.stamp());
}

}  // namespace
}  // namespace quernel::editor::widget
