/*
 * Tests of Drawing, the read view of a document seen from one scope (a path of blocks, empty for
 * the root). They check that the blocks layer matches each block's own shape, both when built in
 * one pass and when patched from the layer kept from the last document. They also cover the order
 * in which shapes, areas, icons and wires come, and that queries answer only for the current
 * scope. The rest cover lock queries, the ranking of hits, supposed shapes pulling their icons
 * along, and reading a gesture's uncommitted prediction. Most tests read through Lent, which pairs
 * a document with a path and lends a Drawing to a callback.
 */
#include "editor/widget/drawing.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "doc/fixtures/scale.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/testing/fixture.h"
#include "editor/path.h"
#include "editor/testing/print.h"
#include "editor/widget/view/blocks_layer_patch.h"
#include "editor/widget/testing/drawing_view.h"
#include "editor/widget/testing/lent.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::Lent;
using shape::ShapeId;
using Ids = std::vector<ShapeId>;

// Asset hash that block b3's icon points at; the tests compare only the icon's rectangle, not the
// picture.
const doc::AssetHash PICTURE = doc::Asset::svg(doc::SharedBytes::copy_of("<svg/>")).hash();

// At the root: b1 (holding b2), b3 with an icon, the locked b4 with pins
// p7 and p8, root ports p5 and p6, texts t1 and t2, images i1 and i2, area
// a1, wires r1 (p5 to p7, labelled x1) and r2 (p5 to p6). Inside b4: text
// t3 and wire r3 (p8 to p7).
doc::Document sample() {
  // Block b3 is built by hand because DocBuilder's block() takes no icon; it is put under id 3
  // below.
  doc::Block with_icon;
  with_icon.rect = cells(0, 0, 4, 4);
  // FracVal carries 24 fractional bits, so 8 << 24 is 8 and 24 << 24 is 24; ShapesComeInLayerOrder
  // expects this icon's rectangle to run from (8, 8) to (32, 32).
  with_icon.icon = doc::Icon{PICTURE, {{doc::FracVal{8 << 24}, doc::FracVal{8 << 24}},
                                       {doc::FracVal{24 << 24}, doc::FracVal{24 << 24}}}};
  // Pins, texts, images and routes are added out of id order (6 before 5, 2 before 1), so the
  // ascending orders the tests expect show that layers sort by id, not by insertion.
  return DocBuilder()
      .block(1, 0, cells(10, 0, 4, 4))
      .block(2, 1, cells(11, 1, 2, 4))
      .put(doc::BlockId{3}, with_icon)
      .locked_block(4, 0, cells(20, 0, 4, 7))
      .pin(7, 4, {doc::PinSide::West, 0})
      .pin(8, 4, {doc::PinSide::East, 1})
      .pin(6, 0, {doc::PinSide::West, 1}, "", cells(0, 20, 3, 2))
      .pin(5, 0, {doc::PinSide::West, 0}, "", cells(0, 16, 3, 2))
      .text(2, 0)
      .text(1, 0)
      .text(3, 4)
      .image(2, 0)
      .image(1, 0)
      .area(1, 0)
      .route(2, 0, 5, 6)
      .route(1, 0, 5, 7)
      .route(3, 4, 8, 7)
      .label(1, 1, 40)
      .build();
}

// An empty path views the root; {b} views the inside of block b.
Lent scene_at(std::vector<doc::BlockId> path) { return Lent(sample(), std::move(path)); }

// Collects the `first` of each pair, so it works for shape layers (ShapeId) and route hits
// (RouteId) alike; the element type is taken from items.front(), which must be callable on the
// range type.
template <class Items>
auto ids_of(const Items& items) {
  std::vector<std::decay_t<decltype(items.front().first)>> out;
  for (const auto& item : items) out.push_back(item.first);
  return out;
}

// The blocks layer finds every block's record and pins in one pass over
// the scope: it must give what each block's own shape gives, on scopes
// small against the document (looked up) and large (walked), with pins
// inside and blocks holding blocks.
TEST(DrawingView, BlocksLayerGivesEachBlocksOwnShape) {
  // Each case pairs a document with a scope, so scopes of both sizes relative to their documents
  // are covered, including nested blocks.
  const struct {
    const char* name;
    doc::Document document;
    std::vector<doc::BlockId> path;
  } cases[] = {
      {"sample root", sample(), {}},
      {"sample b1", sample(), {doc::BlockId{1}}},
      {"grid", *doc::fixtures::scale::build_scale(6), {}},
      {"nested root", doc::fixtures::scale::build_nested_scale(3, 3), {}},
      {"nested scope", doc::fixtures::scale::build_nested_scale(3, 3), {doc::BlockId{1}}},
  };
  for (const auto& c : cases) {
    editor::testing::DrawingView view(c.document, c.path);
    const Drawing& d = view.drawing;
    const doc::DocView read = d.read();
    const auto layer = d.blocks_layer();
    // child_blocks gives the scope's blocks in the order the layer must follow, so the two are
    // compared index by index.
    const std::vector<doc::BlockId> children = child_blocks(read.doc, read.index, d.scope());
    ASSERT_EQ(layer.size(), children.size()) << c.name;
    // An empty layer would pass every loop below without checking anything, so each case must hold
    // blocks.
    EXPECT_FALSE(layer.empty()) << c.name;
    for (std::size_t i = 0; i < layer.size(); ++i) {
      // shape_of_block builds one block's shape on its own; it is the reference the one-pass layer
      // must agree with on the block, has_child_block and each pin's id and record.
      const shape::BlockShape want = d.shape_of_block(children[i], *read.doc.block(children[i]));
      const shape::BlockShape& got = layer[i].second;
      EXPECT_EQ(layer[i].first, ShapeId::rect(children[i])) << c.name;
      EXPECT_EQ(got.block, want.block) << c.name;
      EXPECT_EQ(got.has_child_block, want.has_child_block) << c.name;
      ASSERT_EQ(got.pins.size(), want.pins.size()) << c.name << " block " << children[i].value;
      for (std::size_t k = 0; k < got.pins.size(); ++k) {
        EXPECT_EQ(got.pins[k].id, want.pins[k].id) << c.name;
        EXPECT_EQ(got.pins[k].pin, want.pins[k].pin) << c.name;
      }
    }
  }
}

// After random edits (blocks moved, made, deleted and moved into another
// block; pins made, deleted, moved to another owner or slot), the layer
// patched from the last one is the layer made afresh, block by block: in a
// scope for several edits running, then in another.
TEST(DrawingView, BlocksLayerPatchedAfterEditsIsTheFreshOne) {
  // Fixed seed, so a failing step is reproducible.
  std::mt19937 rng(11);
  // Yields a value in [0, n); n must not be zero.
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  doc::Document d = doc::fixtures::scale::build_nested_scale(3, 4);
  // Each create takes the next id from 100'000 upward.
  std::uint32_t next_id = 100'000;
  // Counted, so the final checks can prove that the run really patched and carried rather than
  // rebuilding at every step.
  std::size_t patched_steps = 0;
  std::size_t carried_steps = 0;
  for (int step = 0; step < 80; ++step) {
    std::vector<doc::BlockId> blocks;
    for (const auto& [id, record] : d.content().blocks) blocks.push_back(id);
    std::vector<doc::PinId> pins;
    for (const auto& [id, record] : d.content().pins) pins.push_back(id);
    // The scope alternates every 20 steps: steps 0-19 and 40-59 view the root, steps 20-39 and
    // 60-79 view block 1.
    const std::vector<doc::BlockId> path = (step / 20) % 2 == 0 ? std::vector<doc::BlockId>{} : std::vector{doc::BlockId{1}};
    // Mostly blocks of the scope in view, whose shapes the layer holds.
    const doc::DocIndex index = doc::DocIndex::of(d);
    // scope() gives null when block 1 has no entry, for instance after it was deleted; near is
    // then empty and any_block falls back to the whole document.
    const doc::BlockIndex* in_view = index.scope(path.empty() ? doc::ROOT : path.back());
    const std::vector<doc::BlockId> near =
        in_view == nullptr ? std::vector<doc::BlockId>{} : std::vector<doc::BlockId>(in_view->children.begin(), in_view->children.end());
    // Two times in three (pick(3) > 0) a block of the viewed scope, otherwise any block of the
    // document.
    const auto any_block = [&] { return !near.empty() && pick(3) > 0 ? near[pick(near.size())] : blocks[pick(blocks.size())]; };
    // Blocks inside those: when the last leaves, its parent's frame changes.
    std::vector<doc::BlockId> inner;
    // binary_search needs near in ascending order.
    for (const auto& [id, record] : d.content().blocks)
      if (std::binary_search(near.begin(), near.end(), record->parent)) inner.push_back(id);
    const auto any_pin = [&] { return pins[pick(pins.size())]; };
    std::vector<doc::OpCodes> ops;
    // One to three ops per commit.
    for (std::size_t n = 1 + pick(3); n > 0; --n) {
      // Out of ten: 8 and 9 remove an inner block or move it to the root; 0 nudges a block; 1
      // reparents one; 2 removes one; 3 copies one under a new id; 4 copies a pin onto some block;
      // 5 removes a pin; 6 moves a pin to another owner; 7 sets a pin's east slot.
      switch (pick(10)) {
        case 8:
        case 9:
          if (inner.empty()) break;
          if (pick(2) == 0) {
            ops.push_back(doc::op::remove(inner[pick(inner.size())]));
          } else {
            ops.push_back(doc::op::update(inner[pick(inner.size())], doc::BlockUpdate::Parent{doc::ROOT}));
          }
          break;
        case 0: {
          doc::GridRect rect = d.block(any_block())->rect;
          // Shifts x by pick(5) - 2, that is -2 to +2 cells; 0 leaves the rect as it was.
          rect.top_left.x += static_cast<std::int32_t>(pick(5)) - 2;
          ops.push_back(doc::op::update(any_block(), doc::BlockUpdate::Rect{rect}));
          break;
        }
        case 1: ops.push_back(doc::op::update(any_block(), doc::BlockUpdate::Parent{pick(3) == 0 ? doc::ROOT : any_block()})); break;
        case 2: ops.push_back(doc::op::remove(any_block())); break;
        case 3: {
          doc::Block block = *d.block(any_block());
          block.parent = pick(2) == 0 ? doc::ROOT : any_block();
          ops.push_back(doc::op::create(doc::BlockId{next_id++}, std::move(block)));
          break;
        }
        case 4: {
          doc::Pin pin = *d.pin(any_pin());
          pin.owner = any_block();
          ops.push_back(doc::op::create(doc::PinId{next_id++}, std::move(pin)));
          break;
        }
        case 5: ops.push_back(doc::op::remove(any_pin())); break;
        case 6: ops.push_back(doc::op::update(any_pin(), doc::PinUpdate::Owner{any_block()})); break;
        default: ops.push_back(doc::op::update(any_pin(), doc::PinUpdate::Slot{doc::PinSlot{doc::PinSide::East, static_cast<std::uint32_t>(pick(4))}})); break;
      }
    }
    // Edits the document refuses (a block inside itself, say) are skipped.
    if (auto folded = d.try_apply(doc::Commit{"", std::move(ops)})) d = std::move(*folded);
    // At step 50 the kept layer is thrown away, so it is built afresh and patching has to start
    // again from there.
    if (step == 50) drop_kept_blocks_layer();  // made afresh, then patched again
    editor::testing::DrawingView view(d, path);
    const Drawing& drawing = view.drawing;
    const doc::DocView read = drawing.read();
    // Read before blocks_layer() runs for this step, so it shows the layer kept from the previous
    // step; the step counts as patched only if that layer has a document and the same scope key.
    const KeptBlocksLayer* kept = kept_blocks_layer();
    patched_steps += kept != nullptr && kept->document && kept->scope == drawing.scope_key() ? 1 : 0;
    const std::vector<doc::BlockId> children = child_blocks(read.doc, read.index, drawing.scope());
    // Asked before the layer is made for this document, the blocks where
    // they stand are carried from the last one's (or none, after an edit
    // of many).
    if (const auto carried = drawing.standing_blocks(read.doc); carried && read.index.scope(drawing.scope_key())) {
      ++carried_steps;
      ASSERT_EQ(carried->blocks.size(), children.size()) << "step " << step;
      for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(carried->blocks[i].id, children[i]) << "step " << step;
        EXPECT_EQ(carried->blocks[i].rect, read.doc.block(children[i])->rect) << "step " << step;
      }
    }
    // Built here, by patch or afresh, and then compared with each block's freshly made shape.
    const auto layer = drawing.blocks_layer();
    ASSERT_EQ(layer.size(), children.size()) << "step " << step;
    for (std::size_t i = 0; i < layer.size(); ++i) {
      const shape::BlockShape want = drawing.shape_of_block(children[i], *read.doc.block(children[i]));
      const shape::BlockShape& got = layer[i].second;
      const std::string where = "step " + std::to_string(step) + " block " + std::to_string(children[i].value);
      ASSERT_EQ(layer[i].first, ShapeId::rect(children[i])) << where;
      EXPECT_EQ(got.block, want.block) << where;
      EXPECT_EQ(got.has_child_block, want.has_child_block) << where;
      ASSERT_EQ(got.pins.size(), want.pins.size()) << where;
      for (std::size_t k = 0; k < got.pins.size(); ++k) {
        EXPECT_EQ(got.pins[k].id, want.pins[k].id) << where;
        EXPECT_EQ(got.pins[k].pin, want.pins[k].pin) << where;
      }
    }
    // The blocks where they stand, kept with the layer, as their records
    // (none kept for a scope the index has no entry for).
    const auto standing = drawing.standing_blocks(read.doc);
    // No blocks are kept for a scope the index lacks, so the rest of this step is skipped.
    if (read.index.scope(drawing.scope_key()) == nullptr) continue;
    ASSERT_TRUE(standing.has_value()) << "step " << step;
    EXPECT_EQ(standing->scope, drawing.scope_key());
    ASSERT_EQ(standing->blocks.size(), children.size()) << "step " << step;
    for (std::size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(standing->blocks[i].id, children[i]) << "step " << step;
      EXPECT_EQ(standing->blocks[i].rect, read.doc.block(children[i])->rect) << "step " << step;
    }
  }
  // Both thresholds are out of 80 steps.
  EXPECT_GT(patched_steps, 30u);
  EXPECT_GT(carried_steps, 30u);
}

// At the root, shapes come grouped by kind (block rects, ports, texts, images), each group
// ascending. b2 is absent because it lives inside b1, and areas and icons come as lists of their
// own.
TEST(DrawingView, ShapesComeInLayerOrder) {
  Lent scene = scene_at({});
  scene.reading([](const Drawing& d) {
    EXPECT_EQ(ids_of(d.shapes()), (Ids{ShapeId::rect({1}), ShapeId::rect({3}), ShapeId::rect({4}), ShapeId::port({5}),
                                       ShapeId::port({6}), ShapeId::text({1}), ShapeId::text({2}),
                                       ShapeId::image({1}), ShapeId::image({2})}));
    EXPECT_EQ(ids_of(d.areas()), (Ids{ShapeId::area({1})}));
    EXPECT_EQ(ids_of(d.icons()), (Ids{ShapeId::icon({3})}));
    // Without a spatial index every shape is a candidate, whatever the box.
    EXPECT_EQ(ids_of(d.shape_candidates({{500.0f, 500.0f}, {0.0f, 0.0f}})), ids_of(d.shapes()));

    const auto blocks = d.blocks_layer();
    // The root's blocks are b1, b3 and b4: b1 holds b2, b3 holds nothing, and b4 carries pins p7
    // and p8.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(blocks[0].second.has_child_block);
    EXPECT_FALSE(blocks[1].second.has_child_block);
    ASSERT_EQ(blocks[2].second.pins.size(), 2u);
    EXPECT_EQ(blocks[2].second.pins[0].id, doc::PinId{7});
    EXPECT_EQ(d.icons()[0].second.rect, (geom::Rect{{8.0f, 8.0f}, {32.0f, 32.0f}}));
  });

  // Inside b4, its pins p7 and p8 show as ports, and only text t3 and wire r3 belong to this
  // scope.
  Lent inside = scene_at({doc::BlockId{4}});
  inside.reading([](const Drawing& d) {
    EXPECT_EQ(ids_of(d.shapes()), (Ids{ShapeId::port({7}), ShapeId::port({8}), ShapeId::text({3})}));
    EXPECT_EQ(d.scope_route_ids(), std::vector<doc::RouteId>{doc::RouteId{3}});
    EXPECT_TRUE(d.areas().empty());
  });
}

TEST(DrawingView, AnswersOnlyForTheCurrentScope) {
  Lent scene = scene_at({});
  scene.reading([](const Drawing& d) {
    // Held here / held elsewhere or not held at all.
    for (const ShapeId id : {ShapeId::rect({1}), ShapeId::rect({4}), ShapeId::port({5}), ShapeId::text({1}),
                             ShapeId::area({1}), ShapeId::image({2}), ShapeId::icon({3})})
      EXPECT_TRUE(d.shape(id)) << debug_text(id);
    // b2 lives inside b1, b9 and a2 and i3 do not exist, p7 is b4's pin and so no port at the
    // root, t3 is inside b4, and b1 and b2 have no icon.
    for (const ShapeId id : {ShapeId::rect({2}), ShapeId::rect({9}), ShapeId::port({7}), ShapeId::text({3}),
                             ShapeId::area({2}), ShapeId::image({3}), ShapeId::icon({1}), ShapeId::icon({2})})
      EXPECT_FALSE(d.shape(id)) << debug_text(id);
    EXPECT_NE(d.block(doc::BlockId{1}), nullptr);
    EXPECT_EQ(d.block(doc::BlockId{2}), nullptr);
    EXPECT_NE(d.icon(doc::BlockId{3}), nullptr);
    EXPECT_EQ(d.icon(doc::BlockId{1}), nullptr);
    EXPECT_EQ(d.text_box(doc::TextId{3}), nullptr);

    // r1 is found with its route record and its one label x1; r3 lives inside b4 and so is not
    // found at the root.
    const auto wire = d.auto_route(doc::RouteId{1});
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->route->to, doc::PinId{7});
    ASSERT_EQ(wire->labels.size(), 1u);
    EXPECT_EQ(wire->labels[0].id, doc::RouteLabelId{1});
    EXPECT_FALSE(d.auto_route(doc::RouteId{3}));
  });

  // A scope whose block is gone answers nothing.
  Lent gone = scene_at({doc::BlockId{9}});
  gone.reading([](const Drawing& d) {
    EXPECT_TRUE(d.shapes().empty());
    EXPECT_TRUE(d.scope_texts().empty());
    EXPECT_TRUE(d.scope_route_ids().empty());
    EXPECT_TRUE(d.images_layer().empty());
    EXPECT_TRUE(d.route_candidates({}).empty());
    EXPECT_FALSE(d.shape(ShapeId::port({5})));
    EXPECT_FALSE(d.current_locked());
  });
}

TEST(DrawingView, TextShapesCarryTheirMeasuredExtent) {
  Lent scene = scene_at({});
  // Only t1 gets a measured extent, {5, 2}; t2 has none and reports nullopt.
  scene.presentation.extents.insert(doc::TextId{1}, *scene.document.text(doc::TextId{1}), {5, 2});
  scene.reading([](const Drawing& d) {
    const auto texts = d.texts_layer();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].second.extent, (doc::GridSize{5, 2}));
    EXPECT_EQ(texts[1].second.extent, std::nullopt);
    EXPECT_EQ(d.shape(ShapeId::text({1}))->text()->extent, (doc::GridSize{5, 2}));
  });
}

// The root is not locked. b4 is locked, so its rect and its pin p7 report a locked owner. The root
// port p5 does not, and an unknown pin p99 reports false.
TEST(DrawingView, LockQueries) {
  Lent root = scene_at({});
  root.reading([](const Drawing& d) {
    EXPECT_FALSE(d.current_locked());
    EXPECT_FALSE(d.shape_owner_locked(ShapeId::port({5})));
    EXPECT_TRUE(d.shape_owner_locked(ShapeId::rect({4})));
    EXPECT_FALSE(d.shape_owner_locked(ShapeId::rect({1})));
    EXPECT_TRUE(d.pin_owner_locked(doc::PinId{7}));
    EXPECT_FALSE(d.pin_owner_locked(doc::PinId{5}));
    EXPECT_FALSE(d.pin_owner_locked(doc::PinId{99}));
  });
  Lent inside = scene_at({doc::BlockId{4}});
  inside.reading([](const Drawing& d) {
    EXPECT_TRUE(d.current_locked());
    EXPECT_TRUE(d.shape_owner_locked(ShapeId::port({7})));
    EXPECT_TRUE(d.shape_owner_locked(ShapeId::text({3})));
  });
  Lent nested = scene_at({doc::BlockId{1}});
  // Locks b1 directly in the document before viewing its inside.
  nested.document = *nested.document.try_apply(doc::Commit{"", {doc::op::update(doc::BlockId{1}, doc::BlockUpdate::Locked{true})}});
  nested.reading([](const Drawing& d) {
    // A block inside a locked block is not held by that lock.
    EXPECT_TRUE(d.current_locked());
    EXPECT_FALSE(d.shape_owner_locked(ShapeId::rect({2})));
  });
}

TEST(DrawingView, RankedHitsKeepLayerOrder) {
  // Images rank before areas.
  EXPECT_LT(candidate_rank(shape::ShapeKind::Image), candidate_rank(shape::ShapeKind::Area));
  Lent scene = scene_at({});
  scene.reading([](const Drawing& d) {
    // Hits arrive unordered. The result keeps only rect 3, port 5, text 1 and the two images, in
    // layer order; rect 2 lies inside b1, and the area and icon hits are not returned here.
    const Ids hits{ShapeId::image({2}), ShapeId::area({1}), ShapeId::icon({3}), ShapeId::text({1}),
                   ShapeId::rect({3}), ShapeId::port({5}), ShapeId::rect({2}), ShapeId::image({1})};
    EXPECT_EQ(ids_of(d.ranked_shape_hits(hits)), (Ids{ShapeId::rect({3}), ShapeId::port({5}), ShapeId::text({1}),
                                                      ShapeId::image({1}), ShapeId::image({2})}));

    // r3 lies inside b4 and r99 does not exist, so only r1 and r2 remain, ascending.
    const std::vector<doc::RouteId> wires{doc::RouteId{2}, doc::RouteId{3}, doc::RouteId{1}, doc::RouteId{99}};
    EXPECT_EQ(ids_of(d.ranked_route_hits(wires)), (std::vector<doc::RouteId>{doc::RouteId{1}, doc::RouteId{2}}));
    EXPECT_EQ(ids_of(d.route_candidates({})), (std::vector<doc::RouteId>{doc::RouteId{1}, doc::RouteId{2}}));
  });
}

TEST(DrawingView, SupposedBlocksTakeTheirIconsAlong) {
  Lent scene = scene_at({});
  scene.reading([](Drawing& d) {
    const geom::Rect a{{0.0f, 0.0f}, {60.0f, 60.0f}};
    const geom::Rect b{{5.0f, 5.0f}, {9.0f, 9.0f}};
    const std::vector<Supposed> first{{ShapeId::rect({3}), a}, {ShapeId::text({1}), b}, {ShapeId::rect({1}), b}};
    // Supposing rect 3 inserts its icon right after it with the same rectangle a; rect 1 has no
    // icon, so nothing is added for it.
    d.suppose_shapes(first);
    EXPECT_EQ(d.supposed, (std::vector<Supposed>{{ShapeId::rect({3}), a},
                                                 {ShapeId::icon({3}), a},
                                                 {ShapeId::text({1}), b},
                                                 {ShapeId::rect({1}), b}}));
    const std::vector<Supposed> second{{ShapeId::rect({1}), a}};
    // A second call replaces the supposed list instead of appending to it.
    d.suppose_shapes(second);
    EXPECT_EQ(d.supposed, second);
  });
}

TEST(DrawingView, ReadsTheGesturesOwnPrediction) {
  Lent scene{DocBuilder().block(1, 0, cells(0, 0, 3, 4)).build()};
  geom::Rect mid_gesture;
  scene.reading([&](Drawing& d) {
    EXPECT_TRUE(d.shape(ShapeId::rect({1})));
    EXPECT_FALSE(d.shape(ShapeId::rect({2})));
    // The new block takes id 2, the next one after block 1. The drawing shows it at once, while
    // the document itself still lacks it until the gesture is sealed.
    const auto id = d.add_block({100.0f, 100.0f}, {160.0f, 190.0f});
    ASSERT_EQ(id, doc::BlockId{2});
    const auto made = d.shape(ShapeId::rect(*id));
    ASSERT_TRUE(made);
    mid_gesture = made->gui_rect();
    EXPECT_EQ(ids_of(d.shapes()), (Ids{ShapeId::rect({1}), ShapeId::rect({2})}));
  });
  EXPECT_EQ(scene.document.block(doc::BlockId{2}), nullptr);

  auto folded = scene.document.try_apply(*scene.gesture.seal("Edit"));
  ASSERT_TRUE(folded);
  scene.document = std::move(*folded);
  scene.reading([&](Drawing& d) { EXPECT_EQ(d.shape(ShapeId::rect({2}))->gui_rect(), mid_gesture); });
  // A positive area shows that the equality above compares a real rectangle, not two empty ones.
  EXPECT_GT(mid_gesture.width() * mid_gesture.height(), 0.0f);
}

}  // namespace
}  // namespace quernel::editor::widget
