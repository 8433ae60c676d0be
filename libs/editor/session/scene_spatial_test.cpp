#include "editor/session/scene_spatial.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/render/testing/draw_fixture.h"
#include "editor/widget/hit/hit_resolve.h"
#include "geom/grid.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

template <class Items>
auto keys_of(const Items& items) {
  std::vector<std::decay_t<decltype(items.front().first)>> out;
  for (const auto& item : items) out.push_back(item.first);
  return out;
}

template <class T>
bool holds(const std::vector<T>& items, const T& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// The grid's first block and the middle of its first materialized wire.
TEST(IndexedDrawing, NarrowsTheCandidatesToThePointer) {
  auto scene = scale_scene(4);
  ASSERT_TRUE(scene);
  widget::CachedIndex cache;
  const doc::BlockId first{2};
  const doc::GridRect cells = scene->document.block(first)->rect;
  const geom::Pos2 on_block{geom::grid::cells_to_px(cells.top_left.x) + 5.0f,
                            geom::grid::cells_to_px(cells.top_left.y) + 5.0f};

  const widget::Drawing whole = scene->drawing();
  const auto every_shape = keys_of(whole.shape_candidates({on_block, on_block}));
  const auto every_wire = keys_of(whole.route_candidates({on_block, on_block}));
  ASSERT_FALSE(every_wire.empty());
  const doc::RouteId wire = every_wire.front();
  const auto points = scene->presentation.route(wire)->points();
  const geom::Pos2 on_wire{(points[0].x + points[1].x) / 2.0f, (points[0].y + points[1].y) / 2.0f};

  const widget::Drawing d = indexed_drawing(*scene, cache);
  ASSERT_NE(d.spatial, nullptr);
  const auto near_block = keys_of(d.shape_candidates({on_block, on_block}));
  EXPECT_TRUE(holds(near_block, ShapeId::rect(first)));
  EXPECT_LT(near_block.size(), every_shape.size());
  EXPECT_TRUE(std::is_sorted(near_block.begin(), near_block.end()));
  const auto near_wire = keys_of(d.route_candidates({on_wire, on_wire}));
  EXPECT_TRUE(holds(near_wire, wire));
  EXPECT_LT(near_wire.size(), every_wire.size());
}

// A commit gives the document a new stamp: the next indexed drawing brings
// the presentation up to it and indexes what the commit added.
TEST(IndexedDrawing, FollowsTheCommittedDocument) {
  auto scene = scale_scene(4);
  ASSERT_TRUE(scene);
  widget::CachedIndex cache;
  const geom::Pos2 far{-3000.0f, -3000.0f};
  EXPECT_TRUE(indexed_drawing(*scene, cache).shape_candidates({far, far}).empty());

  const doc::BlockId added{9999};
  ASSERT_TRUE(scene->apply({block_in(added, scene->scopes.last(), {{-3010.0f, -3010.0f}, {-2950.0f, -2950.0f}})}));
  const widget::Drawing d = indexed_drawing(*scene, cache);
  EXPECT_EQ(keys_of(d.shape_candidates({far, far})), std::vector<ShapeId>{ShapeId::rect(added)});
  EXPECT_EQ(cache.stamp, scene->document.stamp());
  EXPECT_EQ(scene->presentation.routes.stamp, scene->document.stamp());
}

// A host gets the index before it measures the text boxes (the first
// pointer move after a commit, before the next picture): a box of several
// lines of wide letters measures wider than it was estimated, and its
// measured right part is hit through the index as without it.
TEST(IndexedDrawing, HitsATextBoxAsMeasuredAfterTheIndexWasBuilt) {
  doc::Text note;
  note.text = "WWWWWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWWWWWW";
  auto scene = Scene::make({doc::op::create(doc::TextId{1}, note)});
  ASSERT_TRUE(scene);
  widget::CachedIndex cache;
  editor::testing::DrawFixture fx;
  const geom::Rect estimated = indexed_drawing(*scene, cache).shape(ShapeId::text(doc::TextId{1}))->gui_rect();

  scene->drawing().refresh_text_extents(fx.ctx());
  const geom::Rect measured = scene->drawing().shape(ShapeId::text(doc::TextId{1}))->gui_rect();
  ASSERT_GT(measured.max.x, estimated.max.x + 60.0f) << "the case needs a box measured wider than estimated";
  const geom::Pos2 right{measured.max.x - 10.0f, (measured.min.y + measured.max.y) / 2.0f};
  const std::optional<widget::HitTarget> text{
      widget::HitTarget{widget::HitTarget::Shape{ShapeId::text(doc::TextId{1})}}};
  EXPECT_EQ(widget::resolve_at_pos(scene->drawing(), right, fx.ctx()), text);
  EXPECT_EQ(widget::resolve_at_pos(indexed_drawing(*scene, cache), right, fx.ctx()), text);
}

}  // namespace
}  // namespace quernel::editor::session
