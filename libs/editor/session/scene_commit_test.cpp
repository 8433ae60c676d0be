// The session's commit cycle: one operation as one gesture, sealed with its
// wire-riding step and folded.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/asset.h"
#include "doc/doc_index.h"
#include "doc/entity_ref.h"
#include "doc/grid_bridge.h"
#include "doc/op_codes.h"
#include "editor/gesture/edit_names.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/scene_scale.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/session/testing/drawn_lines.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/wires/position_overrides.h"
#include "editor/widget/wires/testing/route_validity.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::session {
namespace {

using editor::testing::narrate;
using shape::ShapeId;
using widget::DeleteRequest;
using widget::Drawing;
using Lines = std::vector<std::string>;

// The ids two_blocks_with_a_routed_waypoint uses; the tests that build their own scenes reuse the
// same numbers.
constexpr doc::BlockId B1{1};
constexpr doc::BlockId B2{2};
constexpr doc::RouteId R5{5};

// The stored corners' cells and the interior corners of the drawn wire.
std::vector<doc::GridPoint> stored_cells(const Scene& scene, doc::RouteId id) {
  std::vector<doc::GridPoint> out;
  // Only positions are kept and the locked flag is dropped, so comparing with drawn_corners checks
  // placement alone.
  for (const doc::Waypoint& w : scene.document.route(id)->waypoints) out.push_back(w.pos);
  return out;
}
std::vector<doc::GridPoint> drawn_corners(const Scene& scene, doc::RouteId id) {
  std::vector<doc::GridPoint> out;
  const presentation::RouteGeometry& g = *scene.presentation.route(id);
  // Each edge ends at a corner except the last, which ends at the far anchor. Dropping it leaves
  // the interior corners, so a straight one-edge wire gives an empty list, the same as a wire that
  // stores no corners.
  for (const auto& [edge_id, e] : g.edges) out.push_back(e.end);
  if (!out.empty()) out.pop_back();
  return out;
}

// The wires the op-codes write.
std::set<doc::RouteId> routes_written(const std::vector<doc::OpCodes>& ops) {
  std::set<doc::RouteId> out;
  for (const doc::OpCodes& op : ops) {
    const doc::EntityRef target = op.target();
    // Only op-codes that target a route id count. Block and pin op-codes are skipped, and a wire
    // written twice appears once in the set.
    if (const auto* r = std::get_if<doc::RouteId>(&target.target)) out.insert(*r);
  }
  return out;
}

// Whether consecutive edges ever run back along the line they came on.
bool reverses(const presentation::RouteGeometry& g) {
  const presentation::RouteEdge* before = nullptr;
  for (const auto& [id, e] : g.edges) {
    if (before != nullptr) {
      // The edge vectors are taken in 64 bits so the products below stay in range.
      const std::int64_t ax = std::int64_t{before->end.x} - before->start.x, ay = std::int64_t{before->end.y} - before->start.y;
      const std::int64_t bx = std::int64_t{e.end.x} - e.start.x, by = std::int64_t{e.end.y} - e.start.y;
      // A negative product means the two edges point opposite ways on that axis. For example, +3
      // in x followed by -2 in x gives -6, a reversal, while a turn from x to y gives 0 and does
      // not count.
      if (ax * bx < 0 || ay * by < 0) return true;
    }
    before = &e;
  }
  return false;
}

TEST(SceneCommit, AnswersTheOperationAndKeepsTheRidersOpCodes) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  // The operation's int comes back through commit only after the seal has folded, so 42 shows that
  // both the operation and the fold went through.
  const auto answer = scene.commit([](Drawing& d) {
    d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f});
    return 42;
  });
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, 42);
  // The move writes the block's update plus the rider's update of r5 and nothing else.
  EXPECT_EQ(narrate(scene.last_ops), (Lines{"block b1 update", "route r5 update"}));
  // 15 pixels is one cell here, so the block's top-left goes from cell (0, 0) to (1, 0).
  EXPECT_EQ(scene.document.block(B1)->rect.top_left, (doc::GridPoint{1, 0}));
  // After a commit that sealed something, the gesture's title reads IDLE; compare the EDIT title
  // left at the end of this test when nothing was authored.
  EXPECT_EQ(scene.gesture.title, edit::describe::Label{edit::describe::Label::Automatic{edit::describe::IDLE}});

  // The next drawing sees the new document without being told.
  scene.drawing();
  // drawing() brings the wires up to the new document, after which their stamp matches the
  // document's.
  EXPECT_EQ(scene.presentation.routes.stamp, scene.document.stamp());
  EXPECT_EQ(stored_cells(scene, R5), drawn_corners(scene, R5));
  EXPECT_TRUE(editor::testing::assert_all_routes_valid(scene.document, scene.presentation));

  // An operation that authors nothing keeps the document and its stamp.
  const doc::DocStamp stamp = scene.document.stamp();
  // No block 77 exists, so move_shape authors nothing and seal_and_fold takes its no-commit path.
  ASSERT_TRUE(scene.commit([](Drawing& d) { d.move_shape(ShapeId::rect(doc::BlockId{77}), {15.0f, 0.0f}); }));
  EXPECT_EQ(scene.document.stamp(), stamp);
  EXPECT_TRUE(scene.last_ops.empty());
  // The gesture keeps the idle EDIT title that commit gave it, because nothing was sealed.
  EXPECT_EQ(scene.gesture.title, edit::describe::Label{edit::describe::Label::Automatic{edit::describe::EDIT}});
}

// Whether the two texts are one buffer, not two equal ones.
bool same_bytes(std::string_view a, std::string_view b) { return a.data() == b.data() && a.size() == b.size(); }

// A committed move copies the records it changes and nothing more: the
// moved record's name (and every other text it carries) keeps sharing its
// bytes with the document before the commit, through the gesture's
// prediction, the rider and the session's fold. So does a wire the rider
// writes corners into.
TEST(SceneCommit, AMovedRecordSharesItsTextsWithTheDocumentBefore) {
  // The same thousand-character text goes into every name-bearing field below, so each field can
  // be checked for sharing.
  const std::string name(1000, 'n');
  doc::Route wire;
  wire.name = name;
  wire.from = doc::PinId{3};
  wire.to = doc::PinId{4};
  wire.waypoints = {doc::Waypoint{{20, 4}, false}};
  doc::Area area;
  area.rect = {{0, 20}, {8, 4}};
  area.title.name = name;
  doc::Text text;
  text.pos = {20, 20};
  text.text = name;
  const geom::Rect no_body{{0.0f, 0.0f}, {0.0f, 0.0f}};
  // A root pin with a body of its own, drawn as a port that can be moved by itself.
  const doc::PinId port{6};
  auto made = Scene::make({
      block_in(B1, std::nullopt, {{0.0f, 0.0f}, {40.0f, 40.0f}}),
      block_in(B2, std::nullopt, {{120.0f, 0.0f}, {160.0f, 40.0f}}),
      doc::op::update(B1, doc::BlockUpdate::Title{doc::LabelUpdate::Name{name}}),
      doc::op::update(B1, doc::BlockUpdate::TypeLabel{doc::LabelUpdate::Name{name}}),
      pin_at(doc::PinId{3}, B1, name, 0, doc::PinSide::East, no_body),
      pin_at(doc::PinId{4}, B2, name, 0, doc::PinSide::West, no_body),
      pin_at(port, std::nullopt, name, 0, doc::PinSide::West, {{300.0f, 0.0f}, {345.0f, 30.0f}}),
      doc::op::update(port, doc::PinUpdate::TypeName{name}),
      doc::op::update(port, doc::PinUpdate::Tag{name}),
      doc::op::create(R5, std::move(wire)),
      doc::op::create(doc::AreaId{7}, std::move(area)),
      doc::op::create(doc::TextId{8}, std::move(text)),
  });
  ASSERT_TRUE(made);
  Scene& scene = *made;
  scene.drawing();
  struct Move {
    const char* what;
    ShapeId shape;
  };
  const Move moves[] = {
      {"block", ShapeId::rect(B1)},
      {"area", ShapeId::area(doc::AreaId{7})},
      {"port", ShapeId::port(port)},
      {"text", ShapeId::text(doc::TextId{8})},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    // The document before this round, kept so its records' texts can be compared by buffer with
    // the committed ones.
    const doc::Document before = scene.document;
    ASSERT_TRUE(scene.commit([&](Drawing& d) { d.move_shape(m.shape, {15.0f, 15.0f}); }));
    // A new stamp shows that the move authored something and a fold happened.
    ASSERT_NE(scene.document.stamp(), before.stamp());
    if (const auto id = m.shape.block()) {
      const doc::Block& was = *before.block(*id);
      const doc::Block& is = *scene.document.block(*id);
      // The record must really have been rewritten; otherwise same_bytes would pass just because
      // nothing was copied.
      ASSERT_NE(is.rect, was.rect);
      EXPECT_TRUE(same_bytes(is.title.name, was.title.name));
      EXPECT_TRUE(same_bytes(is.type_label.name, was.type_label.name));
      // The rider wrote the wire's corners; its name came along shared.
      ASSERT_NE(scene.document.route(R5), before.route(R5));
      EXPECT_TRUE(same_bytes(scene.document.route(R5)->name, before.route(R5)->name));
    }
    if (const auto id = m.shape.area()) {
      ASSERT_NE(scene.document.area(*id)->rect, before.area(*id)->rect);
      EXPECT_TRUE(same_bytes(scene.document.area(*id)->title.name, before.area(*id)->title.name));
    }
    if (const auto id = m.shape.port()) {
      const doc::Pin& was = *before.pin(*id);
      const doc::Pin& is = *scene.document.pin(*id);
      ASSERT_NE(is.rect, was.rect);
      EXPECT_TRUE(same_bytes(is.name, was.name));
      EXPECT_TRUE(same_bytes(is.type_name, was.type_name));
      EXPECT_TRUE(same_bytes(is.tag, was.tag));
    }
    if (const auto id = m.shape.text()) {
      ASSERT_NE(scene.document.text(*id)->pos, before.text(*id)->pos);
      EXPECT_TRUE(same_bytes(scene.document.text(*id)->text, before.text(*id)->text));
    }
  }
}

// The session's index follows each commit (patched with what the commit
// refiled) and equals the one built afresh: a block added, a drag, a wire
// and a block deleted.
TEST(SceneCommit, TheIndexFollowsEachCommit) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  scene.drawing();
  // After every commit the patched index must carry the document's stamp and equal an index built
  // from scratch, so an entry that patch_index missed or filed wrongly fails here.
  const auto commit = [&](const auto& operation) {
    ASSERT_TRUE(scene.commit(operation));
    EXPECT_EQ(scene.index.stamp, scene.document.stamp());
    EXPECT_EQ(scene.index, doc::DocIndex::of(scene.document));
  };
  // A new block at pixels (300, 300) to (360, 360), away from both existing blocks.
  commit([](Drawing& d) { (void)d.add_block({300.0f, 300.0f}, {360.0f, 360.0f}); });
  commit([](Drawing& d) { d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f}); });
  commit([](Drawing& d) { d.remove(DeleteRequest{DeleteRequest::Route{R5}}); });
  // B1 is deleted after R5 is gone, so the block leaves with no wire attached.
  commit([](Drawing& d) { d.remove(DeleteRequest{DeleteRequest::Shape{ShapeId::rect(B1)}}); });
}

TEST(SceneCommit, ARefusedSealedGestureIsReportedAndChangesNothing) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  // A leftover op-code, so the test can see the refusal clear last_ops instead of keeping old
  // contents.
  scene.last_ops = {doc::op::remove(R5)};
  const doc::DocStamp stamp = scene.document.stamp();
  // A host files an asset one byte over the limit through the gesture.
  const doc::Asset big = doc::Asset::svg(doc::SharedBytes(std::vector<std::uint8_t>(doc::ASSET_SIZE_LIMIT + 1, 'x')));
  // Events are recorded while `on` lives, so the ERROR events below are the ones this commit
  // emits.
  trace::RecordingSubscriber rec;
  trace::ScopedSubscriber on(rec);
  const auto refused = scene.commit([&](Drawing& d) {
    d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f});
    // Authored in the same gesture as the move, so the oversized asset travels in the one sealed
    // commit.
    d.gesture.author({d.document, d.index}, "file_asset",
                     [&](doc::DocView, doc::CommitBuilder& b) { b.push(doc::op::file_asset(big.hash(), big)); });
  });
  ASSERT_FALSE(refused);
  const std::string why = doc::display_text(refused.error());
  EXPECT_EQ(why, fmt::format("asset {} is 4194305 bytes, over the 4194304-byte limit", doc::display_text(doc::EntityRef(big.hash())).substr(6)));
  // After the refusal the document keeps its stamp.
  EXPECT_EQ(scene.document.stamp(), stamp);
  EXPECT_TRUE(scene.last_ops.empty());
  // The gesture is left with no op-codes and no stage, so nothing of the refused gesture is
  // carried into the next one.
  EXPECT_TRUE(scene.gesture.builder.ops.empty());
  EXPECT_FALSE(scene.gesture.stage);
  std::vector<std::string> errors;
  for (const trace::Record& r : rec.events())
    if (r.level == trace::Level::Error) errors.push_back(r.target + ": " + r.text);
  // The prediction is refused after the file, again after the rider (which
  // still wrote the wire's corners), and then the sealed commit.
  const std::string refused_prediction = "quernel_editor::gesture: the gesture's own prediction was refused: " + why;
  EXPECT_EQ(errors, (Lines{refused_prediction, refused_prediction,
                           "quernel_editor::gesture: the sealed gesture was refused: " + why}));
  std::vector<std::string> edits;
  for (const trace::Record& r : rec.events())
    if (r.target == gesture::EDIT_TARGET) edits.push_back(r.text + " " + std::get<std::string>(*r.field("edit")));
  // The authorings in order: the move, the asset filing, then the rider's step added when sealing.
  EXPECT_EQ(edits, (Lines{"authored move_shape", "authored file_asset", "authored solve_rider"}));

  // The session goes on.
  ASSERT_TRUE(scene.commit([](Drawing& d) { d.move_shape(ShapeId::rect(B1), {15.0f, 0.0f}); }));
  // The later move folds and changes the stamp, so the session is still usable after the refusal.
  EXPECT_NE(scene.document.stamp(), stamp);
}

// The child block of the grid titled "block_1_1".
doc::BlockId middle_block(const Scene& scene) {
  // Searches every block in the document, not only the scope. When no title matches it returns a
  // default id, which callers check with is_zero.
  for (const auto& [id, block] : scene.document.content().blocks)
    if (block->title.name == "block_1_1") return id;
  return doc::BlockId{};
}

TEST(SceneCommit, AOneCellMoveRewritesOnlyTheWiresItDisturbed) {
  Scene scene = *scale_scene(3);
  const doc::BlockId block = middle_block(scene);
  ASSERT_FALSE(block.is_zero());
  // The number of wires in the drawn scope, used as the yardstick for how many a one-cell move may
  // raise or rewrite.
  const std::size_t wires = scene.drawing().scope_route_ids().size();

  // The foreground a one-cell move to the right may write in.
  widget::Foreground allowed;
  {
    const Drawing d = scene.drawing();
    // The moved block's foreground where it stands, widened on the next lines by the rectangle it
    // lands on.
    allowed = widget::Foreground::derive({ShapeId::rect(block)}, {}, d);
    const geom::Rect at = d.shape(ShapeId::rect(block))->gui_rect();
    // 15 pixels to the right is one cell, the same move the commit below makes.
    allowed.also_disturbed_by(at.translate({15.0f, 0.0f}), d);
    EXPECT_LT(allowed.routes.size(), wires) << "raised all " << wires << " wires \u2014 nothing was left in the background";
  }
  const doc::Document before = scene.document;
  // The wires as drawn before the move, used to recognise background wires the rider stored
  // exactly as they were drawn.
  const auto drawn_before = scene.presentation.routes.geometry;
  ASSERT_TRUE(scene.commit([&](Drawing& d) { d.move_shape(ShapeId::rect(block), {15.0f, 0.0f}); }));
  scene.drawing();
  // The grid's wires store no corners, so the router lays them anew on
  // every refresh: the rider stores those of the background as they were
  // drawn, which leaves them there.
  const auto stored_as_drawn = [&](doc::RouteId r) {
    const auto was = drawn_before.find(r);
    const presentation::RouteGeometry* now = scene.presentation.route(r);
    return !allowed.routes.contains(r) && was != drawn_before.end() && now != nullptr &&
           editor::testing::drawn_lines(*now) == editor::testing::drawn_lines(was->second);
  };

  std::vector<doc::OpCodes> outside;
  std::set<doc::RouteId> rewritten;
  for (const doc::OpCodes& op : scene.last_ops) {
    const doc::EntityRef target = op.target();
    bool inside = false;
    // A block op-code counts as inside only when it targets the moved block.
    if (const auto* b = std::get_if<doc::BlockId>(&target.target)) inside = *b == block;
    if (const auto* p = std::get_if<doc::PinId>(&target.target)) {
      const doc::Pin* pin = before.pin(*p);
      // A pin owned by the current scope's block is a port and is checked by its port shape; any
      // other pin is checked through its owner block's rect.
      const bool port = pin != nullptr && scene.scopes.last() == pin->owner;
      inside = pin != nullptr && allowed.shapes.contains(port ? ShapeId::port(*p) : ShapeId::rect(pin->owner));
    }
    if (const auto* r = std::get_if<doc::RouteId>(&target.target)) {
      // A background wire stored with the corners it was already drawn with is allowed and is not
      // counted as rewritten.
      if (stored_as_drawn(*r)) continue;
      inside = allowed.routes.contains(*r);
      rewritten.insert(*r);
    }
    if (!inside) outside.push_back(op);
  }
  EXPECT_FALSE(scene.last_ops.empty());
  EXPECT_TRUE(outside.empty()) << "wrote outside the foreground: " << ::testing::PrintToString(narrate(outside));
  // The doubling allows fewer than half the scope's wires to be rewritten. With 12 wires, 5 pass
  // (10 < 12) and 6 fail (12 is not < 12).
  EXPECT_LT(2 * rewritten.size(), wires) << "rewrote " << rewritten.size() << " of " << wires
                                         << " wires \u2014 the solve is not scoped";
  scene.drawing();
  EXPECT_TRUE(editor::testing::assert_all_routes_valid(scene.document, scene.presentation));
}

TEST(SceneCommit, WholeCellDragsKeepEveryWireValidAndTheRestWhereItWas) {
  Scene scene = *scale_scene(3);
  const doc::BlockId block = middle_block(scene);
  // Whole-cell steps of 15 pixels, including a step back and a diagonal of two cells in x and one
  // in y, both negative.
  const geom::Vec2 moves[] = {{15.0f, 0.0f}, {-15.0f, 0.0f}, {0.0f, 30.0f}, {-30.0f, -15.0f}};
  for (const geom::Vec2 by : moves) {
    scene.drawing();
    const auto before = scene.presentation.routes.geometry;
    ASSERT_TRUE(scene.commit([&](Drawing& d) {
      d.move_shape(ShapeId::rect(block), by);
      const ShapeId moved[] = {ShapeId::rect(block)};
      // Trimming the partial approaches to the moved block happens inside the same gesture, before
      // the seal.
      d.trim_partial_route_approaches(moved);
    }));
    ASSERT_FALSE(scene.last_ops.empty());
    const std::set<doc::RouteId> written = routes_written(scene.last_ops);
    scene.drawing();
    EXPECT_TRUE(editor::testing::assert_all_routes_valid(scene.document, scene.presentation)) << by.x << ", " << by.y;
    // Stored corners of written wires are what is drawn; an unwritten wire
    // away from the block is drawn where it was.
    for (const doc::RouteId id : written) EXPECT_EQ(stored_cells(scene, id), drawn_corners(scene, id)) << doc::debug_text(id);
    // Route 1 must exist; its drawing is compared with the previous round only when the rider left
    // it unwritten.
    const doc::Route* far = scene.document.route(doc::RouteId{1});
    ASSERT_NE(far, nullptr);
    if (!written.contains(doc::RouteId{1})) {
      EXPECT_EQ(scene.presentation.route(doc::RouteId{1})->edges, before.at(doc::RouteId{1}).edges);
    }
  }
}

TEST(SceneCommit, RerouteLaysAWireFromItsAnchorsAlone) {
  // A stored corner at (14, 2) takes the wire past its end anchor (7, 2),
  // around block 2 and back.
  Scene scene = two_blocks_with_a_routed_waypoint();
  // apply folds the corner straight in with no gesture, so no rider step moves it.
  ASSERT_TRUE(scene.apply({doc::op::update(R5, doc::RouteUpdate::Waypoints{{doc::Waypoint{{14, 2}, false}}})}));
  scene.drawing();
  // More than one edge confirms that the stored corner bends the wire before the reroute.
  ASSERT_GT(scene.presentation.route(R5)->edges.size(), 1u);
  ASSERT_TRUE(scene.commit([](Drawing& d) { d.reroute(R5); }));
  EXPECT_EQ(narrate(scene.last_ops), (Lines{"route r5 update"}));
  scene.drawing();
  for (const doc::GridPoint p : stored_cells(scene, R5)) EXPECT_NE(p, (doc::GridPoint{14, 2}));
  // The new path must never double back along itself, which the detour past the end anchor did.
  EXPECT_FALSE(reverses(*scene.presentation.route(R5)));
  EXPECT_EQ(scene.presentation.route(R5)->edges.size(), 1u) << "straight across the gap";
  EXPECT_EQ(stored_cells(scene, R5), drawn_corners(scene, R5));
}

TEST(SceneCommit, RerouteBlockRelaysOnlyTheWiresOnItsPins) {
  Scene scene = *scale_scene(3);
  const doc::BlockId block = middle_block(scene);
  // A user corner on a wire of the block, far off its path.
  Drawing probe = scene.drawing();
  std::vector<doc::RouteId> on_block, off_block;
  std::set<doc::PinId> pins;
  // A wire is on the block when either of its ends is one of these pins.
  for (const auto& [id, pin] : probe.block_pins(block)) pins.insert(id);
  for (const doc::RouteId id : probe.scope_route_ids()) {
    const doc::Route* r = scene.document.route(id);
    (pins.contains(r->from) || pins.contains(r->to) ? on_block : off_block).push_back(id);
  }
  ASSERT_FALSE(on_block.empty());
  doc::Route marked = *scene.document.route(on_block.front());
  // A corner at cell (20, -9), away from the wire's path; its absence afterwards shows
  // reroute_block relaid this wire.
  marked.waypoints = {doc::Waypoint{{20, -9}, false}};
  ASSERT_TRUE(scene.apply({doc::op::update(on_block.front(), doc::RouteUpdate::Waypoints{marked.waypoints})}));
  scene.drawing();
  const auto before = scene.presentation.routes.geometry;

  ASSERT_TRUE(scene.commit([&](Drawing& d) { d.reroute_block(block); }));
  scene.drawing();
  for (const doc::GridPoint p : stored_cells(scene, on_block.front())) EXPECT_NE(p, (doc::GridPoint{20, -9}));
  for (const doc::RouteId id : on_block)
    EXPECT_TRUE(editor::testing::assert_route_valid(*scene.presentation.route(id), doc::debug_text(id)));
  const std::set<doc::RouteId> written = routes_written(scene.last_ops);
  // A wire off the block that the commit did not write must keep the exact edges it had before.
  for (const doc::RouteId id : off_block) {
    if (!written.contains(id)) {
      EXPECT_EQ(scene.presentation.route(id)->edges, before.at(id).edges) << doc::debug_text(id);
    }
  }
}

TEST(SceneCommit, FlippedPinsRideLikeADrag) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  ASSERT_TRUE(scene.commit([](Drawing& d) {
    // Flipping B2 moves pin 4 from the West edge to the East, checked below.
    d.flip_shape_pins(ShapeId::rect(B2));
    const ShapeId flipped[] = {ShapeId::rect(B2)};
    d.trim_partial_route_approaches(flipped);
  }));
  EXPECT_EQ(scene.document.pin(doc::PinId{4})->slot.side, doc::PinSide::East);
  scene.drawing();
  EXPECT_TRUE(editor::testing::assert_all_routes_valid(scene.document, scene.presentation));
  EXPECT_EQ(stored_cells(scene, R5), drawn_corners(scene, R5));
}

TEST(SceneCommit, AFlippedPortTakesItsInteriorWireAlong) {
  // Inside block 1: port 3 on its West boundary, wired to pin 4 of child
  // block 2.
  doc::Route route;
  route.owner = B1;
  route.from = doc::PinId{3};
  route.to = doc::PinId{4};
  Scene scene = *Scene::make({
      block_in(B1, std::nullopt, {{0.0f, 0.0f}, {600.0f, 600.0f}}),
      block_in(B2, B1, {{300.0f, 150.0f}, {360.0f, 210.0f}}),
      pin_at(doc::PinId{3}, B1, "in", 0, doc::PinSide::West, {{30.0f, 150.0f}, {75.0f, 180.0f}}),
      pin_at(doc::PinId{4}, B2, "a", 0, doc::PinSide::West, {}),
      doc::op::create(R5, route),
  });
  // The scope is block 1, so pin 3 is drawn as a port of this scope and the flip targets its port
  // shape.
  scene.scopes = BlockPath({B1});
  const doc::PinSlot slot = scene.document.pin(doc::PinId{3})->slot;
  ASSERT_TRUE(scene.commit([](Drawing& d) { d.flip_shape_pins(ShapeId::port(doc::PinId{3})); }));
  EXPECT_EQ(narrate(scene.last_ops), (Lines{"pin p3 update", "route r5 update"}));
  // The pin update leaves the slot as it was, so the flip changed some other field of the port
  // without moving it along the edge.
  EXPECT_EQ(scene.document.pin(doc::PinId{3})->slot, slot);
  const Drawing d = scene.drawing();
  // The wire now starts at the anchor the flipped port gives, not where it started before.
  EXPECT_EQ(scene.presentation.route(R5)->start, doc::grid_point_of(*d.anchor(doc::PinId{3})));
  EXPECT_TRUE(assert_all_routes_valid(scene.document, scene.presentation));
  EXPECT_EQ(stored_cells(scene, R5), drawn_corners(scene, R5));
}

TEST(SceneCommit, TheCommittedDragMatchesItsLastPreview) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  const geom::Vec2 by{30.0f, 45.0f};
  presentation::RouteGeometry previewed;
  {
    Drawing d = scene.drawing();
    const ShapeId moved = ShapeId::rect(B1);
    // The preview moves the block only through override rectangles translated by `by`, so the
    // document stays untouched.
    const std::pair<ShapeId, geom::Rect> supposed[] = {{moved, d.shape(moved)->gui_rect().translate(by)}};
    // A riding motion in which only p3 rides.
    widget::RidingMotion motion{[](doc::PinId p) { return p == doc::PinId{3}; }, {2, 3}};
    // Three identical frames, so the preview kept is the last of several repeated ones.
    for (int frame = 0; frame < 3; ++frame)
      d.route_update_closed({}, widget::PositionOverrides{.rects = supposed}, &motion, nullptr);
    // The previewed wire is copied out before the drawing goes out of scope.
    previewed = *d.presentation.route(R5);
  }
  ASSERT_TRUE(scene.commit([&](Drawing& d) {
    const ShapeId moved[] = {ShapeId::rect(B1)};
    d.move_shapes(moved, by);
  }));
  scene.drawing();
  // The committed wire must have exactly the edges of the last preview frame.
  EXPECT_EQ(scene.presentation.route(R5)->edges, previewed.edges);
  EXPECT_EQ(stored_cells(scene, R5), drawn_corners(scene, R5));
}

}  // namespace
}  // namespace quernel::editor::session
