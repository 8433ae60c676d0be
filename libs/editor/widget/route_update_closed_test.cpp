#include "editor/widget/solve/route_update_closed.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "doc/waypoint.h"
#include "editor/shape/shape_id.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/wires/pin_anchor_table.h"
#include "editor/widget/wires/position_overrides.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/testing/drawing_view.h"
#include "editor/widget/wires/testing/route_validity.h"
#include "router/window_router.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::widget {
namespace {

using edit::SolvedRoute;
using presentation::RouteGeometry;
using shape::ShapeId;
using testing::cells;
using testing::DocBuilder;
using Solved = std::vector<SolvedRoute>;

constexpr doc::RouteId R1{1}, R2{2}, R3{3};

doc::Waypoint at(std::int32_t x, std::int32_t y, bool locked = false) { return doc::Waypoint{{x, y}, locked}; }

// Wire 1 joins blocks 1 and 2 along row 2, wire 2 blocks 3 and 4 along
// row 22; wire 3 runs to a pin of block 6, inside block 1, which the root
// does not show. Block 5 stands far away, for supposing it elsewhere.
// Anchors in cells: pin 10 (5, 2), pin 11 (19, 2), pin 12 (5, 22), pin 13
// (19, 22).
DocBuilder four_blocks() {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 4, 4))
      .block(2, 0, cells(20, 0, 4, 4))
      .block(3, 0, cells(0, 20, 4, 4))
      .block(4, 0, cells(20, 20, 4, 4))
      .block(5, 0, cells(60, 60, 4, 4))
      .block(6, 1, cells(1, 1, 1, 1))
      .pin(10, 1, {doc::PinSide::East, 0})
      .pin(11, 2, {doc::PinSide::West, 0})
      .pin(12, 3, {doc::PinSide::East, 0})
      .pin(13, 4, {doc::PinSide::West, 0})
      .pin(14, 6, {doc::PinSide::West, 0})
      .route(1, 0, 10, 11)
      .route(2, 0, 12, 13)
      .route(3, 0, 10, 14, {at(30, 30)});
}

Solved commit_all(Drawing& d, std::vector<doc::RouteId> ripup = {}, const PositionOverrides& overrides = {}) {
  return d.route_update_closed(ripup, overrides, nullptr, nullptr);
}

TEST(RouteUpdateClosed, CommitModeLaysWhatIsMissingAndKeepsWhatFits) {
  testing::DrawingView v(four_blocks().build());
  // No cached geometry at all: every anchored wire is laid; wire 3 has no
  // anchor at its far end and is neither solved nor given a geometry.
  const Solved first = commit_all(v.drawing);
  EXPECT_EQ(first, (Solved{{R1, {}}, {R2, {}}}));
  ASSERT_NE(v.presentation.route(R1), nullptr);
  EXPECT_TRUE(testing::assert_route_valid(*v.presentation.route(R1), "r1"));
  EXPECT_EQ(v.presentation.route(R1)->start, (doc::GridPoint{5, 2}));
  EXPECT_EQ(v.presentation.route(R3), nullptr);

  // A wire drawn the long way round still fits (same anchors, nothing in
  // the way): it keeps its geometry and answers its corners.
  v.draw(1, {{5, 2}, {8, 2}, {8, 10}, {16, 10}, {16, 2}, {19, 2}});
  const RouteGeometry drawn = *v.presentation.route(R1);
  EXPECT_EQ(commit_all(v.drawing), (Solved{{R1, {at(8, 2), at(8, 10), at(16, 10), at(16, 2)}}, {R2, {}}}));
  EXPECT_EQ(v.presentation.route(R1)->edges, drawn.edges);

  // Drawn down the sides of its blocks, one cell off them, it would not be
  // drawn so again from those corners (a refresh sends a leg hugging a
  // block to the router): it is laid again.
  v.draw(1, {{5, 2}, {5, 10}, {19, 10}, {19, 2}});
  EXPECT_EQ(commit_all(v.drawing), (Solved{{R1, {}}, {R2, {}}}));

  // Ripped up, or blocked by a block supposed across it, it is laid again.
  EXPECT_EQ(commit_all(v.drawing, {R1}), (Solved{{R1, {}}, {R2, {}}}));
  v.draw(1, {{5, 2}, {5, 10}, {19, 10}, {19, 2}});
  const std::pair<ShapeId, geom::Rect> across{ShapeId::rect({5}), {{150.0f, 120.0f}, {210.0f, 180.0f}}};
  EXPECT_EQ(commit_all(v.drawing, {}, PositionOverrides{.rects = std::span(&across, 1)}), (Solved{{R1, {}}, {R2, {}}}));

  // Drawn to other anchors (the wire was drawn before its block moved).
  v.draw(1, {{5, 3}, {19, 3}});
  EXPECT_EQ(commit_all(v.drawing), (Solved{{R1, {}}, {R2, {}}}));
  EXPECT_EQ(v.presentation.route(R1)->start, (doc::GridPoint{5, 2}));
}

TEST(RouteUpdateClosed, ACornerWhereTheWireDoublesBackIsDropped) {
  // Out to column 12 and back to column 8 along row 2, then on to the end.
  testing::DrawingView v(four_blocks().route(1, 0, 10, 11, {at(12, 2), at(8, 2)}).build());
  v.draw(1, {{5, 2}, {12, 2}, {8, 2}, {19, 2}});
  const Solved solved = commit_all(v.drawing);
  ASSERT_EQ(solved.size(), 2u);
  EXPECT_EQ(solved[0].first, R1);
  for (const doc::Waypoint& w : solved[0].second) EXPECT_NE(w.pos, (doc::GridPoint{12, 2}));
  const RouteGeometry& g = *v.presentation.route(R1);
  EXPECT_TRUE(testing::assert_route_valid(g, "r1"));
  const presentation::RouteEdge* before = nullptr;
  for (const auto& [id, e] : g.edges) {
    if (before != nullptr && before->start.y == before->end.y && e.start.y == e.end.y) {
      EXPECT_EQ(before->end.x > before->start.x, e.end.x > e.start.x) << "reverses along its row";
    }
    before = &e;
  }
}

TEST(RouteUpdateClosed, AForegroundSolvesOnlyItsWires) {
  testing::DrawingView v(four_blocks().build());
  v.draw(1, {{5, 2}, {5, 10}, {19, 10}, {19, 2}});
  v.draw(2, {{5, 22}, {5, 30}, {19, 30}, {19, 22}});
  // Moved to other anchors, wire 1 must be laid again; wire 2 is out of
  // the foreground even though its geometry no longer fits either.
  v.draw(1, {{5, 3}, {19, 3}});
  v.draw(2, {{5, 23}, {19, 23}});
  const RouteGeometry stale = *v.presentation.route(R2);
  Foreground fg;
  fg.routes = {R1};
  EXPECT_EQ(v.drawing.route_update_closed({}, {}, nullptr, &fg), (Solved{{R1, {}}}));
  EXPECT_EQ(v.presentation.route(R2)->edges, stale.edges);
  const Foreground nothing;
  EXPECT_TRUE(v.drawing.route_update_closed({}, {}, nullptr, &nothing).empty());
}

// Blocks 1 and 2 dragged by the pixel delta, as a drag preview supposes.
struct Drag {
  std::vector<std::pair<ShapeId, geom::Rect>> rects;
  RidingMotion motion;
};

Drag drag(const testing::DrawingView& v, std::vector<std::uint32_t> blocks, geom::Vec2 by, doc::GridVec cells_by) {
  Drag out;
  std::vector<doc::PinId> riding;
  for (const std::uint32_t b : blocks) {
    const ShapeId id = ShapeId::rect({b});
    out.rects.emplace_back(id, v.drawing.shape(id)->gui_rect().translate(by));
    for (const auto& [pin, record] : v.drawing.block_pins(doc::BlockId{b})) riding.push_back(pin);
  }
  out.motion.rides = [riding](doc::PinId p) { return std::find(riding.begin(), riding.end(), p) != riding.end(); };
  out.motion.delta = cells_by;
  return out;
}

TEST(RouteUpdateClosed, APreviewWritesOnlyThePresentation) {
  testing::DrawingView v(four_blocks().route(1, 0, 10, 11, {at(12, 2, true), at(12, 8), at(15, 8)}).build());
  refresh_routes(v.presentation, {v.document, v.index});
  const doc::DocStamp stamp = v.document.stamp();
  const geom::Pos2 from = *v.drawing.anchor(doc::PinId{10});
  const geom::Pos2 to = *v.drawing.anchor(doc::PinId{11});

  // Both ends ride: the wire moves whole, its corners with it.
  Drag both = drag(v, {1, 2}, {0.0f, 60.0f}, {0, 4});
  EXPECT_TRUE(v.drawing.route_update_closed({}, PositionOverrides{.rects = both.rects}, &both.motion, nullptr).empty());
  const RouteGeometry& g = *v.presentation.route(R1);
  EXPECT_EQ(presentation::cell_to_world(g.start), (geom::Pos2{from.x, from.y + 60.0f}));
  EXPECT_EQ(presentation::cell_to_world(g.end), (geom::Pos2{to.x, to.y + 60.0f}));
  EXPECT_FALSE(v.presentation.routes.stamp);
  EXPECT_EQ(v.drawing.resolved_routes, (std::vector<doc::RouteId>{R1}));
  EXPECT_EQ(v.document.stamp(), stamp);
  EXPECT_EQ(v.document.route(R1)->waypoints.size(), 3u);

  // Only the start rides: the start anchor follows exactly, the end stays.
  // Later frames of the same drag find the wire fitting and keep it.
  for (int frame = 0; frame < 8; ++frame) {
    Drag start = drag(v, {1}, {30.0f, 15.0f}, {2, 1});
    v.drawing.route_update_closed({}, PositionOverrides{.rects = start.rects}, &start.motion, nullptr);
    EXPECT_EQ(v.drawing.resolved_routes, frame == 0 ? std::vector<doc::RouteId>{R1} : std::vector<doc::RouteId>{});
    const RouteGeometry& h = *v.presentation.route(R1);
    EXPECT_EQ(presentation::cell_to_world(h.start), (geom::Pos2{from.x + 30.0f, from.y + 15.0f}));
    EXPECT_EQ(presentation::cell_to_world(h.end), to);
    for (const doc::RouteId id : {R1, R2}) EXPECT_TRUE(testing::assert_route_valid(*v.presentation.route(id), "wire"));
  }
  EXPECT_EQ(v.document.route(R1)->waypoints.size(), 3u);
}

TEST(RouteUpdateClosed, OpensItsSpans) {
  trace::RecordingSubscriber rec;
  trace::ScopedSubscriber on(rec);
  testing::DrawingView v(four_blocks().build());
  commit_all(v.drawing, {R2});
  std::vector<std::string> lines;
  for (const trace::Record& r : rec.records())
    if (r.target == ROUTING_TARGET && r.kind == trace::Record::Kind::Enter) lines.push_back(r.line());
  // Three wires in the scope, two anchored: four anchor cells and the one
  // stored corner of wire 3.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "enter INFO quernel_editor::widget::routing route_update_closed routes=3 ripup=1",
                       "enter INFO quernel_editor::widget::routing closed_build seeds=5",
                       "enter INFO quernel_editor::widget::routing closed_route_loop",
                       "enter INFO quernel_editor::widget::routing closed_crossings",
                   }));
}

TEST(RouteUpdateClosed, PinAnchorsAreTheDrawingsAnchorsGatheredAtOnce) {
  // Inside block 1: child block 2 too short for its pins (slots 2 and 3),
  // child block 3 with a grandchild 4, ports 20 (flipped) and 21 of block
  // 1, and a root port 22 that the block's interior does not show.
  doc::Pin flipped;
  flipped.owner = doc::BlockId{1};
  flipped.slot = {doc::PinSide::West, 0};
  flipped.flip_lr = true;
  flipped.rect = cells(2, 30, 3, 2);
  const doc::Document d = DocBuilder()
                              .block(1, 0, cells(0, 0, 100, 100))
                              .block(2, 1, cells(10, 10, 4, 4))
                              .block(3, 1, cells(40, 10, 4, 7))
                              .block(4, 3, cells(1, 1, 2, 2))
                              .pin(10, 2, {doc::PinSide::East, 2})
                              .pin(11, 2, {doc::PinSide::West, 3})
                              .pin(12, 3, {doc::PinSide::East, 1})
                              .pin(13, 4, {doc::PinSide::West, 0})
                              .put(doc::PinId{20}, flipped)
                              .pin(21, 1, {doc::PinSide::East, 1}, "", cells(90, 40, 3, 2))
                              .pin(22, 0, {doc::PinSide::West, 0}, "", cells(0, 0, 3, 2))
                              .build();
  testing::DrawingView v(d, {doc::BlockId{1}});
  const std::pair<ShapeId, geom::Rect> rects[] = {{ShapeId::rect({3}), {{600.0f, 300.0f}, {660.0f, 420.0f}}},
                                                  {ShapeId::port({21}), {{0.0f, 0.0f}, {45.0f, 30.0f}}}};
  const std::pair<doc::PinId, doc::PinSlot> slots[] = {{doc::PinId{12}, {doc::PinSide::West, 0}},
                                                       {doc::PinId{20}, {doc::PinSide::East, 4}}};
  for (const PositionOverrides& overrides :
       {PositionOverrides{}, PositionOverrides{.rects = rects, .slots = slots}}) {
    const std::vector<ShapeItem> shapes = v.drawing.routing_shapes();
    const PinAnchors listed = shape_pin_anchors(shapes, overrides);
    const PinAnchorTable table(listed);
    for (std::uint32_t pin = 10; pin <= 22; ++pin) {
      const auto one = v.drawing.anchor_pos_overridden(doc::PinId{pin}, overrides);
      EXPECT_EQ(one, table.find(doc::PinId{pin})) << "p" << pin;
    }
    // The lattice's inputs taken from those anchors are those worked out
    // afresh, with a window that leaves shapes out and without.
    for (const std::optional<geom::Rect> within :
         {std::optional<geom::Rect>{}, std::optional<geom::Rect>{geom::Rect{{500.0f, 100.0f}, {1000.0f, 700.0f}}}}) {
      router::RouterNGBuilder plain;
      router::RouterNGBuilder given;
      router_inputs(plain, shapes, within, overrides, {});
      router_inputs(given, shapes, within, overrides, {}, &listed);
      EXPECT_EQ(plain.blocks, given.blocks) << within.has_value();
      EXPECT_EQ(plain.seeds, given.seeds) << within.has_value();
      EXPECT_LT(given.blocks.size(), shapes.size() + (within ? 0 : 1)) << "the window leaves a shape out";
      if (!within) continue;
      // A window's inputs are those of the shapes it meets, given alone.
      std::vector<ShapeItem> met;
      for (const ShapeItem& item : shapes) {
        const geom::Rect r = overrides.rect(item.first).value_or(item.second.gui_rect());
        if (r.min.x <= within->max.x && within->min.x <= r.max.x && r.min.y <= within->max.y &&
            within->min.y <= r.max.y)
          met.push_back(item);
      }
      router::RouterNGBuilder alone;
      router_inputs(alone, met, std::nullopt, overrides, {});
      EXPECT_EQ(alone.blocks, given.blocks);
      EXPECT_EQ(alone.seeds, given.seeds);
    }
  }
}

// The rider's solve against the commit mode it stands for: random drags of
// child blocks (their wires' approaches trimmed or not) on sample grids and
// on scopes of a deep document, with drawn geometry dropped for some wires,
// and a foreground of the authored op-codes, of random wires or of every
// wire. One thread solves scope after scope, so the router it keeps is
// rebuilt for lattices larger and smaller than the last. The largest sheet
// is solved on windows of its lattice.
TEST(SolveForCommit, AnswersAsTheCommitModeAndLeavesThePresentation) {
  // Every scope that owns a wire, of each document, in ascending key.
  std::vector<std::pair<doc::Document, std::vector<doc::BlockId>>> samples;
  for (const doc::Document& document : {*doc::fixtures::scale::build_scale(4), *doc::fixtures::scale::build_scale(2),
                                        doc::fixtures::scale::build_nested_scale(3, 3),
                                        *doc::fixtures::scale::build_scale(21)}) {
    std::vector<doc::BlockId> keys;
    for (const auto& [key, members] : doc::DocIndex::of(document).blocks)
      if (!members.routes.empty()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (const doc::BlockId key : keys)
      samples.push_back({document, key == doc::ROOT ? std::vector<doc::BlockId>{} : std::vector<doc::BlockId>{key}});
  }
  std::mt19937 rng(25);
  const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  for (int round = 0; round < 4; ++round) {
    for (const auto& [document, path] : samples) {
      testing::DrawingView v(document, path);
      materialize_document(v.drawing.read(), v.presentation);
      v.presentation.routes.stamp = v.document.stamp();
      const std::vector<doc::RouteId> ids = v.drawing.scope_route_ids();
      ASSERT_FALSE(ids.empty());
      for (std::size_t k = pick(3); k > 0; --k) v.presentation.routes.geometry.erase(ids[pick(ids.size())]);
      std::vector<ShapeId> moved;
      // On the sheet big enough for windows, a few blocks.
      const auto layer = v.drawing.blocks_layer();
      const std::size_t odds = layer.size() >= router::WINDOWS_FROM_BLOCKS ? layer.size() / 3 : 4;
      for (const auto& [id, block] : layer)
        if (pick(odds) == 0) moved.push_back(id);
      for (const ShapeId id : moved) {
        const auto cell = [&] { return static_cast<float>(static_cast<int>(pick(7)) - 3) * 15.0f; };
        v.drawing.move_shape(id, {cell(), cell()});
      }
      if (pick(2) == 0) v.drawing.trim_partial_route_approaches(moved);

      std::optional<Foreground> foreground;
      if (const std::size_t kind = pick(4); kind == 0) {
        foreground = Foreground::written(v.gesture.builder.ops, v.drawing);
      } else if (kind == 1) {
        foreground.emplace();
        for (const doc::RouteId id : ids)
          if (pick(3) == 0) foreground->routes.insert(id);
      } else if (kind == 2) {
        // Shapes raised but no wire: nothing to solve, no router built.
        foreground.emplace();
        for (const auto& [id, block] : layer)
          if (pick(2) == 0) foreground->shapes.insert(id);
      }
      const Foreground* fg = foreground ? &*foreground : nullptr;
      const auto before = v.presentation.routes.geometry;
      const Solved fast = solve_for_commit(v.drawing, fg);
      EXPECT_EQ(v.presentation.routes.geometry, before);
      // The rider hands its foreground over, to be emptied once read.
      if (foreground) {
        Foreground spent = *foreground;
        EXPECT_EQ(solve_for_commit(v.drawing, std::move(spent)), fast);
      }
      presentation::Presentation copy = v.presentation;
      Drawing plain{{.document = v.document, .index = v.index, .scopes = v.scopes, .presentation = copy,
                    .gesture = v.gesture}};
      EXPECT_EQ(fast, plain.route_update_closed({}, {}, nullptr, fg))
          << "round " << round << ", scope " << v.scopes.last().value_or(doc::ROOT).value << ", "
          << moved.size() << " moved";
    }
  }
}

}  // namespace
}  // namespace quernel::editor::widget
