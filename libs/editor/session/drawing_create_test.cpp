// Creation, locks and deletion through a drawing, each gesture sealed and
// folded by the session.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/asset.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/edit/testing/round_trip.h"
#include "editor/session/testing/drawing_scene.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/wires/materialize_route.h"
#include "router/builder.h"

namespace quernel::editor::session {
namespace {

using editor::testing::cells;
using editor::testing::committed;
using editor::testing::DocBuilder;
using editor::testing::editing;
using editor::testing::EditEvents;
using editor::testing::reading;
using editor::testing::scene_over;
using editor::testing::sealed;
using widget::DeleteRequest;
using widget::Drawing;
using shape::ShapeId;
using Lines = std::vector<std::string>;

// Corners for gestures that only need some box; those tests check whether the edit is declined.
const geom::Pos2 O{0.0f, 0.0f};
const geom::Pos2 BOX_END{40.0f, 40.0f};

// Block b7 with pin p2 at the root, no texts.
doc::Document seven() {
  // Holding b7 and p2, the first block minted is b8 and the first text box t1: each kind counts on
  // its own.
  return DocBuilder().block(7, 0, cells(0, 0, 4, 4)).pin(2, 7, {doc::PinSide::East, 0}).build();
}

TEST(DrawingCreate, IdsAreMintedPerKindAndNeverReused) {
  Scene scene = scene_over(seven());
  std::optional<doc::BlockId> block;
  std::optional<doc::TextId> text;
  editing(scene, [&](Drawing& d) {
    // add_block takes two corners in pixels.
    block = d.add_block({300.0f, 0.0f}, {340.0f, 40.0f});
    text = d.add_text_box({500.0f, 500.0f});
  });
  EXPECT_EQ(block, doc::BlockId{8});
  EXPECT_EQ(text, doc::TextId{1});
  EXPECT_EQ(sealed(scene), (Lines{"block b8 create", "text t1 create"}));
  // The text box at 500 pixels lands on cell 33 on both axes (33 × 15 = 495).
  EXPECT_EQ(scene.document.text(doc::TextId{1})->pos, (doc::GridPoint{33, 33}));

  // Deleting b8 does not free its id: the next two blocks get b9 and b10.
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.remove(DeleteRequest::Shape{ShapeId::rect({8})}); }),
            (Lines{"block b8 delete"}));
  std::vector<std::optional<doc::BlockId>> next;
  editing(scene, [&](Drawing& d) {
    next.push_back(d.add_block({300.0f, 0.0f}, {340.0f, 40.0f}));
    next.push_back(d.add_block({400.0f, 0.0f}, {440.0f, 40.0f}));
  });
  EXPECT_EQ(next, (std::vector<std::optional<doc::BlockId>>{doc::BlockId{9}, doc::BlockId{10}}));
}

TEST(DrawingCreate, CreationConsultsNoLockButNeedsItsScope) {
  // b1 locked, b2 gone from the document, b3 and b4 each other's parent.
  doc::Document document = DocBuilder()
                               .locked_block(1, 0, cells(0, 0, 20, 20))
                               .block(3, 4, cells(40, 0, 10, 10))
                               .block(4, 3, cells(60, 0, 10, 10))
                               .build();
  EditEvents events;
  // Scope b1 is locked, yet both creations fold inside it; b5 follows the highest block id in the
  // document, 4.
  Scene locked = scene_over(document, {doc::BlockId{1}});
  EXPECT_EQ(committed(locked,
                      [](Drawing& d) {
                        d.add_block({15.0f, 15.0f}, {75.0f, 75.0f});
                        d.add_text_box({30.0f, 30.0f});
                      }),
            (Lines{"block b5 create", "text t1 create"}));
  EXPECT_EQ(locked.document.block(doc::BlockId{5})->parent, doc::BlockId{1});
  EXPECT_EQ(locked.document.text(doc::TextId{1})->owner, doc::BlockId{1});

  events.take();
  // Scope b2 names no block: add_block still answers the id it minted, b5, but the edit is
  // declined and nothing commits.
  Scene gone = scene_over(document, {doc::BlockId{2}});
  std::optional<doc::BlockId> minted;
  EXPECT_EQ(committed(gone,
                      [&](Drawing& d) {
                        minted = d.add_block(O, BOX_END);
                        d.add_text_box(O);
                      }),
            Lines{});
  EXPECT_EQ(minted, doc::BlockId{5});
  EXPECT_EQ(events.take(), (Lines{"declined add_block", "declined add_text_box"}));

  // A block under a cycle of parents would not fold.
  Scene cycle = scene_over(document, {doc::BlockId{3}});
  EXPECT_EQ(committed(cycle, [](Drawing& d) { d.add_block(O, BOX_END); }), Lines{});
  EXPECT_EQ(events.take(), (Lines{"declined add_block"}));
}

TEST(DrawingCreate, NoIdIsLeftAtTheTopOfTheRange) {
  // The only block holds 4294967295, the highest 32-bit id, so there is none above it to mint.
  Scene scene = scene_over(DocBuilder().block(4294967295u, 0, cells(0, 0, 4, 4)).build());
  EditEvents events;
  // Seeded so that the nullopt answer is visible.
  std::optional<doc::BlockId> minted = doc::BlockId{1};
  EXPECT_EQ(committed(scene, [&](Drawing& d) { minted = d.add_block({100.0f, 0.0f}, {140.0f, 40.0f}); }), Lines{});
  EXPECT_EQ(minted, std::nullopt);
  EXPECT_EQ(events.take(), (Lines{"declined add_block"}));
}

TEST(DrawingCreate, ReadOnlySessionsWithholdEveryEdit) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  scene.read_only = true;
  EditEvents events;
  std::optional<doc::BlockId> minted;
  // The stamp taken before the gesture must match the one after it: withheld edits leave the
  // document as it was.
  const doc::DocStamp stamp = scene.document.stamp();
  EXPECT_EQ(committed(scene,
                      [&](Drawing& d) {
                        minted = d.add_block({300.0f, 0.0f}, {340.0f, 40.0f});
                        d.set_block_locked(doc::BlockId{1}, false);
                        d.cycle_pin_kind(doc::PinId{3});
                        d.remove(DeleteRequest::Route{doc::RouteId{5}});
                      }),
            Lines{});
  // The scene's blocks stop at b2, so add_block still mints b3 even though the edit is withheld.
  EXPECT_EQ(minted, doc::BlockId{3});
  EXPECT_EQ(events.take(), (Lines{"withheld: the session is read-only add_block",
                                  "withheld: the session is read-only set_block_locked",
                                  "withheld: the session is read-only cycle_pin_kind",
                                  "withheld: the session is read-only delete"}));
  EXPECT_EQ(scene.document.stamp(), stamp);
  // The gesture carries the scene's read-only flag.
  EXPECT_TRUE(scene.gesture.read_only);
}

TEST(DrawingLocks, SetBlockLockedFlipsOnlyFromTheExpectedFlag) {
  // b1 stands; b2's parent is not in the document, so no patch of it folds.
  Scene scene = scene_over(DocBuilder().block(1, 0, cells(0, 0, 4, 4)).block(2, 9, cells(10, 0, 4, 4)).build());
  EditEvents events;
  // set_block_locked(block, expected) flips the lock only when the block's flag equals expected:
  // b1 starts unlocked, so false locks it, a second false finds it locked and is declined, and
  // true unlocks it.
  const auto lock = [&](doc::BlockId block, bool expected) {
    return committed(scene, [&](Drawing& d) { d.set_block_locked(block, expected); });
  };
  EXPECT_EQ(lock(doc::BlockId{1}, false), Lines{"block b1 update"});
  EXPECT_TRUE(scene.document.block(doc::BlockId{1})->locked);
  EXPECT_EQ(lock(doc::BlockId{1}, false), Lines{});
  EXPECT_EQ(lock(doc::BlockId{1}, true), Lines{"block b1 update"});
  EXPECT_FALSE(scene.document.block(doc::BlockId{1})->locked);
  // The root, the absent b9 and b2 with its missing parent are each declined.
  EXPECT_EQ(lock(doc::ROOT, false), Lines{});
  EXPECT_EQ(lock(doc::BlockId{9}, false), Lines{});
  EXPECT_EQ(lock(doc::BlockId{2}, false), Lines{});
  EXPECT_EQ(events.take(), (Lines{"authored set_block_locked", "declined set_block_locked", "authored set_block_locked",
                                  "declined set_block_locked", "declined set_block_locked",
                                  "declined set_block_locked"}));
}

TEST(DrawingLocks, CyclePinKindKeepsTheDirectionsOfLockedBlocks) {
  Scene scene = scene_over(DocBuilder()
                         .block(1, 0, cells(0, 0, 4, 4))
                         .locked_block(2, 0, cells(10, 0, 4, 4))
                         .pin(3, 1, {doc::PinSide::East, 0})
                         .pin(4, 2, {doc::PinSide::East, 0})
                         .pin(5, 0, {doc::PinSide::East, 0})
                         .pin(6, 9, {doc::PinSide::East, 0})
                         .build());
  EditEvents events;
  // Each cycle commits a gesture of its own, so every step shows as one update.
  const auto cycle = [&](doc::PinId pin) { return committed(scene, [&](Drawing& d) { d.cycle_pin_kind(pin); }); };
  std::vector<doc::PinDir> seen;
  // Three presses take p3 through Output, InOut and Input, in that order.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cycle(doc::PinId{3}), Lines{"pin p3 update"});
    seen.push_back(scene.document.pin(doc::PinId{3})->dir);
  }
  EXPECT_EQ(seen, (std::vector<doc::PinDir>{doc::PinDir::Output, doc::PinDir::InOut, doc::PinDir::Input}));
  // Drops the three authored events before the cases below.
  events.take();

  EXPECT_EQ(cycle(doc::PinId{5}), Lines{"pin p5 update"});  // a root port
  EXPECT_EQ(cycle(doc::PinId{4}), Lines{});                 // its block is locked
  EXPECT_EQ(cycle(doc::PinId{6}), Lines{});                 // its owner is missing: the fold would refuse
  // p9 is not in the document.
  EXPECT_EQ(cycle(doc::PinId{9}), Lines{});
  EXPECT_EQ(events.take(), (Lines{"authored cycle_pin_kind", "declined cycle_pin_kind", "declined cycle_pin_kind",
                                  "declined cycle_pin_kind"}));
}

// b1 (holding b3), b2 and the locked b4 at the root; wire r5 from p3 (on
// b1) to p4 (on b2) with label x1; p6 on the locked b4.
doc::Document deletable() {
  // b2 is put by hand with an icon, so deleting its icon shape can be told apart from deleting the
  // block.
  doc::Block with_icon;
  with_icon.rect = cells(20, 0, 4, 4);
  with_icon.icon.asset = doc::Asset::svg(doc::SharedBytes::copy_of("<svg/>")).hash();
  return DocBuilder()
      .block(1, 0, cells(0, 0, 4, 7))
      .block(3, 1, cells(1, 1, 2, 4))
      .put(doc::BlockId{2}, with_icon)
      .locked_block(4, 0, cells(40, 0, 4, 7))
      .pin(3, 1, {doc::PinSide::East, 0})
      .pin(4, 2, {doc::PinSide::West, 0})
      .pin(6, 4, {doc::PinSide::West, 0})
      .route(5, 0, 3, 4)
      .label(1, 5)
      .build();
}

// Each case starts from a fresh document; ops come in commit order, with the label before its
// wire, the wire before its pin and pins before their blocks.
TEST(DrawingDelete, TakesWhatTheTargetsOwn) {
  const struct {
    const char* what;
    DeleteRequest request;
    Lines ops;
  } cases[] = {
      {"two blocks", DeleteRequest::Shapes{{ShapeId::rect({2}), ShapeId::rect({4})}},
       {"route-label x1 delete", "route r5 delete", "pin p4 delete", "pin p6 delete", "block b4 delete",
        "block b2 delete"}},
      {"a block with its nested block", DeleteRequest::Shape{ShapeId::rect({1})},
       {"route-label x1 delete", "route r5 delete", "pin p3 delete", "block b3 delete", "block b1 delete"}},
      {"a pin and the wire on it", DeleteRequest::Pins{{doc::PinId{3}}},
       {"route-label x1 delete", "route r5 delete", "pin p3 delete"}},
      {"a wire and its label", DeleteRequest::Route{doc::RouteId{5}}, {"route-label x1 delete", "route r5 delete"}},
      {"the pin of a locked block", DeleteRequest::Pins{{doc::PinId{6}}}, {}},
      {"an icon is cleared, not deleted", DeleteRequest::Shape{ShapeId::icon({2})}, {"block b2 update"}},
  };
  for (const auto& c : cases) {
    Scene scene = scene_over(deletable());
    const doc::DocStamp stamp = scene.document.stamp();
    EXPECT_EQ(committed(scene, [&](Drawing& d) { d.remove(c.request); }), c.ops) << c.what;
    // An empty op list must also leave the stamp unchanged, so a refused delete writes nothing.
    if (c.ops.empty()) {
      EXPECT_EQ(scene.document.stamp(), stamp) << c.what;
    }
  }

  Scene scene = scene_over(deletable());
  // Deleting b1 and b2's icon in one request clears the icon and keeps b2 and p4, the wire's other
  // end.
  committed(scene, [](Drawing& d) { d.remove(DeleteRequest::Shapes{{ShapeId::rect({1}), ShapeId::icon({2})}}); });
  EXPECT_TRUE(scene.document.block(doc::BlockId{2})->icon.is_none());
  EXPECT_NE(scene.document.pin(doc::PinId{4}), nullptr);  // the wire's other end stays
  // The drawing no longer shows b1 or b2's icon, but still shows b2.
  reading(scene, [](const Drawing& d) {
    EXPECT_EQ(d.block(doc::BlockId{1}), nullptr);
    EXPECT_NE(d.block(doc::BlockId{2}), nullptr);
    EXPECT_FALSE(d.shape(ShapeId::icon({2})));
  });
}

TEST(DrawingDelete, LocksKeepPortsAndReportEachEdit) {
  // Seen from inside the locked b4, its pin p6 is a port; the delete is declined and the port
  // stays.
  Scene scene = scene_over(deletable(), {doc::BlockId{4}});
  EditEvents events;
  EXPECT_EQ(committed(scene, [](Drawing& d) { d.remove(DeleteRequest::Shape{ShapeId::port({6})}); }), Lines{});
  reading(scene, [](const Drawing& d) { EXPECT_TRUE(d.shape(ShapeId::port({6}))); });
  EXPECT_EQ(events.take(), (Lines{"declined delete"}));

  Scene root = scene_over(deletable());
  // The events show the icon targets resolved one by one, one authored and one declined, before
  // the delete itself is authored.
  committed(root, [](Drawing& d) {
    d.remove(DeleteRequest::Shapes{{ShapeId::icon({2}), ShapeId::icon({1}), ShapeId::rect({4})}});
  });
  EXPECT_EQ(events.take(), (Lines{"authored shape_targets", "declined shape_targets", "authored delete"}));
}

// The sample wire laid out by the router on the sample's two blocks.
void lay_out_wire(Scene& scene) {
  // A closed router over the two blocks in cells and three points, whose first two match the
  // anchors handed to materialize_route.
  router::RouterNGBuilder b;
  b.add_block(0, 0, 3, 4);
  b.add_block(8, 0, 11, 4);
  b.points = {router::point(4, 2), router::point(7, 2), router::point(20, 4)};
  router::ClosedRouter router = std::move(b).build_closed();
  const widget::Obstacles obstacles({router::Block{0, 0, 3, 4}, router::Block{8, 0, 11, 4}});
  // operator[] creates r5's geometry entry if it is absent, and materialize_route fills it in
  // place.
  presentation::RouteGeometry& geometry = scene.presentation.routes.geometry[doc::RouteId{5}];
  const auto corners = widget::materialize_route(scene.document.route(doc::RouteId{5})->waypoints, geometry,
                                         widget::Anchors{{4, 2}, {7, 2}}, obstacles, &router);
  // Both asserts guard the label tests: with no corners or edges there is nothing to place a label
  // on.
  ASSERT_TRUE(corners);
  ASSERT_FALSE(geometry.edges.empty());
}

TEST(DrawingRouteLabels, AddedWhereThePointLiesAndPlacedExactly) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  lay_out_wire(scene);
  // The first edge in the geometry's map; the label is asked for at its midpoint in world
  // coordinates.
  const presentation::RouteEdge& first = scene.presentation.routes.geometry[doc::RouteId{5}].edges.begin()->second;
  const geom::Pos2 a = presentation::cell_to_world(first.start);
  const geom::Pos2 b = presentation::cell_to_world(first.end);
  const geom::Pos2 middle{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};

  std::optional<doc::RouteLabelId> label;
  EXPECT_EQ(committed(scene, [&](Drawing& d) { label = d.add_route_label(doc::RouteId{5}, middle); }),
            Lines{"route-label x1 create"});
  ASSERT_EQ(label, doc::RouteLabelId{1});
  const doc::FracVal at = scene.document.route_label(*label)->pos;
  // A label at the middle of that edge is stored as half the edge's length in pixels.
  EXPECT_EQ(at, doc::FracVal::from_pixels(first.length_px() / 2.0f));

  // Moves the label by 15 << 24 in raw units; placing it there twice shows the second call is a
  // no-op, and an unknown label id commits nothing.
  const doc::FracVal further{at.raw + (std::int64_t{15} << 24)};
  EXPECT_EQ(committed(scene, [&](Drawing& d) { d.place_route_label(*label, further); }),
            Lines{"route-label x1 update"});
  EXPECT_EQ(scene.document.route_label(*label)->pos, further);
  EXPECT_EQ(committed(scene, [&](Drawing& d) { d.place_route_label(*label, further); }), Lines{});
  EXPECT_EQ(committed(scene, [&](Drawing& d) { d.place_route_label(doc::RouteLabelId{7}, further); }), Lines{});
}

TEST(DrawingPatches, RecordsTheFoldWouldRefuseAreLeftAlone) {
  // b2's parent and label x5's wire r8 are missing from the document; a
  // patch of either would not fold.
  doc::Block dangling;
  dangling.parent = doc::BlockId{9};
  dangling.rect = cells(0, 0, 4, 4);
  dangling.icon.asset = doc::Asset::svg(doc::SharedBytes::copy_of("<svg/>")).hash();
  Scene scene = scene_over(DocBuilder()
                               .put(doc::BlockId{2}, dangling)
                               .label(5, 8)
                               .build());
  EditEvents events;
  // Both records would be refused by the fold, so each edit is declined before any op is written;
  // removing the icon logs two declines, one for resolving the target and one for the delete.
  EXPECT_EQ(committed(scene,
                      [](Drawing& d) {
                        d.set_block_locked(doc::BlockId{2}, false);
                        d.remove(DeleteRequest::Shape{ShapeId::icon({2})});
                        d.place_route_label(doc::RouteLabelId{5}, doc::FracVal{1 << 24});
                      }),
            Lines{});
  EXPECT_EQ(events.take(), (Lines{"declined set_block_locked", "declined shape_targets", "declined delete",
                                  "declined place_route_label"}));
}

TEST(DrawingRouteLabels, AWireWithoutGeometryTakesNone) {
  Scene scene = two_blocks_with_a_routed_waypoint();
  EditEvents events;
  std::optional<doc::RouteLabelId> label = doc::RouteLabelId{1};
  // Without geometry for r5 there is nowhere to measure along: add_route_label answers nullopt,
  // logs no event and mints no id.
  EXPECT_EQ(committed(scene, [&](Drawing& d) { label = d.add_route_label(doc::RouteId{5}, O); }), Lines{});
  EXPECT_EQ(label, std::nullopt);
  // The allocator's label count stays 0.
  EXPECT_EQ(scene.gesture.allocator.route_labels, 0u);
  EXPECT_EQ(events.take(), Lines{});

  // Geometry of a wire the document no longer holds: the id is minted, the
  // edit declines.
  scene.presentation.routes.geometry[doc::RouteId{8}] = presentation::RouteGeometry::through(
      std::vector<doc::GridPoint>{{0, 0}, {5, 0}});
  // Geometry alone is enough to mint x1; the document lacks r8, so the edit is declined.
  editing(scene, [&](Drawing& d) { label = d.add_route_label(doc::RouteId{8}, O); });
  EXPECT_EQ(label, doc::RouteLabelId{1});
  EXPECT_EQ(events.take(), (Lines{"declined add_route_label"}));
}

// Blocks b1 and b2 two million cells apart on one row, joined straight by
// r5: past some 1.1 million cells a place along it is more than a document
// holds. A label is neither put nor moved there, and what is stored reads
// back.
TEST(DrawingRouteLabels, NoLabelWhereTheDocumentCouldNotHoldItsPlace) {
  Scene scene = scene_over(DocBuilder()
                               .block(1, 0, cells(-1000000, 0, 4, 4))
                               .block(2, 0, cells(1000000, 0, 4, 4))
                               .pin(3, 1, {doc::PinSide::East, 0})
                               .pin(4, 2, {doc::PinSide::West, 0})
                               .route(5, 0, 3, 4)
                               .build());
  // The wire laid by hand, straight along the row.
  scene.presentation.routes.geometry[doc::RouteId{5}] =
      presentation::RouteGeometry::through(std::vector<doc::GridPoint>{{-999995, 2}, {999999, 2}});
  EditEvents events;
  // With 15-pixel cells, far sits near cell 999000, about 1,998,995 cells along the wire from its
  // start at -999995, and near about 995 cells along it.
  const geom::Pos2 far{15.0f * 999000.0f, 30.0f};
  const geom::Pos2 near{15.0f * -999000.0f, 30.0f};
  EXPECT_EQ(committed(scene, [&](Drawing& d) { d.add_route_label(doc::RouteId{5}, far); }), Lines{});
  EXPECT_EQ(events.take(), (Lines{"declined add_route_label"}));
  std::optional<doc::RouteLabelId> label;
  EXPECT_EQ(committed(scene, [&](Drawing& d) { label = d.add_route_label(doc::RouteId{5}, near); }).size(), 1u);
  ASSERT_TRUE(label);
  ASSERT_NE(scene.document.route_label(*label), nullptr);
  // One raw step above 1 << 48, a place the document refuses, so place_route_label commits
  // nothing.
  const doc::FracVal past{(std::int64_t{1} << 48) + 1};
  EXPECT_EQ(committed(scene, [&](Drawing& d) { d.place_route_label(*label, past); }), Lines{});
  events.take();
  // The document still writes out and reads back after the refused edits.
  EXPECT_TRUE(editor::testing::round_trips(scene.document));
}

}  // namespace
}  // namespace quernel::editor::session
