// The drag, resize and pin-drag previews: what each frame writes (the
// presentation and the view's two preview lists) and what it never does
// (author, or make a document value).

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/testing/drawing_view.h"
#include "editor/widget/wires/testing/route_validity.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using presentation::cell_to_world;
using shape::ShapeId;

constexpr doc::RouteId R5{5};
constexpr doc::PinId P3{3};
const ShapeId B1 = ShapeId::rect(doc::BlockId{1});
const ShapeId B2 = ShapeId::rect(doc::BlockId{2});

// Block 1 (13 cells high, slots 0 to 3) with pin 3 on its East edge, block
// 2 with pin 4 on its West edge, wire 5 from 3 to 4 through the corners.
DocBuilder two_blocks_built(std::vector<doc::Waypoint> corners = {}) {
  DocBuilder out;
  out.block(1, 0, cells(0, 0, 4, 13))
      .block(2, 0, cells(20, 0, 4, 4))
      .pin(3, 1, {doc::PinSide::East, 0})
      .pin(4, 2, {doc::PinSide::West, 0})
      .route(5, 0, 3, 4, std::move(corners))
      .text(6, 0)
      .area(7, 0)
      .image(8, 0);
  return out;
}
doc::Document two_blocks(std::vector<doc::Waypoint> corners = {}) {
  return two_blocks_built(std::move(corners)).build();
}

struct Frames : editor::testing::DrawingView {
  explicit Frames(doc::Document d, std::vector<doc::BlockId> path = {})
      : DrawingView(std::move(d), std::move(path)), before(document) {
    refresh_routes(presentation, {document, index});
  }
  // The document as it stood before any frame.
  const doc::Document before;

  // The document is the very value it was: same stamp, same content.
  ::testing::AssertionResult untouched() const {
    if (document.stamp() != before.stamp())
      return ::testing::AssertionFailure() << "a preview frame must not produce a new document value";
    if (!(document == before)) return ::testing::AssertionFailure() << "the preview changed the document";
    return ::testing::AssertionSuccess();
  }
  geom::Pos2 start() const { return cell_to_world(presentation.route(R5)->start); }
  geom::Pos2 end() const { return cell_to_world(presentation.route(R5)->end); }
};

geom::Rect moved(const Drawing& d, ShapeId id, geom::Vec2 by) { return d.shape(id)->gui_rect().translate(by); }

TEST(SupposeDrag, TheDraggedEndsMoveExactlyAndNothingIsAuthored) {
  Frames v(two_blocks({{{12, 2}, false}}));
  const geom::Pos2 from = v.start();
  const geom::Pos2 to = v.end();

  // The start block alone: the start anchor follows, the end stays, and
  // the stored corner at the dragged end is left out of the solve, never
  // stored anew.
  const Move start_only[] = {{B1, {30.0f, 15.0f}}};
  (void)v.drawing.suppose_drag(start_only);
  EXPECT_EQ(v.start(), (geom::Pos2{from.x + 30.0f, from.y + 15.0f}));
  EXPECT_EQ(v.end(), to) << "the un-dragged endpoint is fixed";
  EXPECT_EQ(v.drawing.supposed, (std::vector<Supposed>{{B1, moved(v.drawing, B1, {30.0f, 15.0f})}}));
  EXPECT_EQ(v.drawing.resolved_routes, (std::vector<doc::RouteId>{R5}));
  EXPECT_FALSE(v.presentation.routes.stamp);
  EXPECT_TRUE(v.gesture.builder.ops.empty());
  EXPECT_TRUE(v.untouched());

  // Both end blocks: the wire moves whole, its stored corner staying put in
  // the document.
  const Move both[] = {{B1, {0.0f, 60.0f}}, {B2, {0.0f, 60.0f}}};
  (void)v.drawing.suppose_drag(both);
  EXPECT_EQ(v.start(), (geom::Pos2{from.x, from.y + 60.0f}));
  EXPECT_EQ(v.end(), (geom::Pos2{to.x, to.y + 60.0f}));
  EXPECT_EQ(v.drawing.supposed.size(), 2u);
  EXPECT_TRUE(v.untouched()) << "stored waypoints stay put; the preview is uncommitted";
  EXPECT_TRUE(editor::testing::assert_route_valid(*v.presentation.route(R5), "preview route r5"));
}

TEST(SupposeDrag, SuccessiveFramesThenAResizeLeaveTheDocumentAlone) {
  Frames v(two_blocks());
  const geom::Pos2 from = v.start();
  for (int k = 1; k <= 4; ++k) {
    const Move drag[] = {{B1, {15.0f * static_cast<float>(k), 15.0f}}};
    (void)v.drawing.suppose_drag(drag);
    EXPECT_EQ(v.start(), (geom::Pos2{from.x + 15.0f * static_cast<float>(k), from.y + 15.0f})) << k;
  }
  const geom::Rect grown = moved(v.drawing, B1, {60.0f, 15.0f});
  const Supposed resize[] = {{B1, {grown.min, {grown.max.x + 15.0f, grown.max.y + 15.0f}}}};
  v.drawing.suppose_resize(resize);
  EXPECT_EQ(v.drawing.supposed, (std::vector<Supposed>(std::begin(resize), std::end(resize))));
  EXPECT_EQ(v.drawing.resolved_routes, (std::vector<doc::RouteId>{R5}));
  // The grown block's East edge moved 75 px from where it stands.
  EXPECT_EQ(v.start(), (geom::Pos2{from.x + 75.0f, from.y + 15.0f}));
  EXPECT_TRUE(v.untouched());

  // The next refresh lays the document's wires again.
  const presentation::RouteGeometry previewed = *v.presentation.route(R5);
  refresh_routes(v.presentation, {v.document, v.index});
  EXPECT_EQ(v.start(), from);
  EXPECT_NE(*v.presentation.route(R5), previewed);
}

TEST(SupposeDrag, ShapesThatCarryNoPinOnlyFillTheSupposedList) {
  const ShapeId text = ShapeId::text(doc::TextId{6});
  const ShapeId area = ShapeId::area(doc::AreaId{7});
  const ShapeId image = ShapeId::image(doc::ImageId{8});
  Frames v(two_blocks());
  const presentation::Presentation::Routes drawn = v.presentation.routes;
  const auto unchanged = [&] {
    return v.presentation.routes.stamp == drawn.stamp && v.presentation.routes.geometry == drawn.geometry &&
           v.drawing.resolved_routes.empty();
  };

  const Move drags[] = {{text, {15.0f, 0.0f}}, {area, {15.0f, 0.0f}}, {image, {15.0f, 0.0f}}};
  (void)v.drawing.suppose_drag(drags);
  EXPECT_EQ(v.drawing.supposed.size(), 3u);
  EXPECT_EQ(v.drawing.supposed[1], (Supposed{area, moved(v.drawing, area, {15.0f, 0.0f})}));
  EXPECT_TRUE(unchanged());

  const Supposed resizes[] = {{area, {{0.0f, 0.0f}, {90.0f, 90.0f}}}};
  v.drawing.suppose_resize(resizes);
  EXPECT_EQ(v.drawing.supposed, (std::vector<Supposed>{resizes[0]}));
  EXPECT_TRUE(unchanged());

  // A block the scope lacks gets no supposed rectangle, yet a block is
  // named, so the wires are solved again.
  const Move absent[] = {{ShapeId::rect(doc::BlockId{77}), {15.0f, 0.0f}}};
  (void)v.drawing.suppose_drag(absent);
  EXPECT_TRUE(v.drawing.supposed.empty());
  EXPECT_FALSE(v.presentation.routes.stamp);
}

TEST(SupposePinDrag, TheWireEndsAtTheSupposedSlotAndThePinStays) {
  Frames v(two_blocks());
  const Supposed earlier[] = {{B2, {{0.0f, 0.0f}, {15.0f, 15.0f}}}};
  v.drawing.suppose_shapes(earlier);
  const std::vector<Supposed> supposed = v.drawing.supposed;

  EXPECT_TRUE(v.drawing.suppose_pin_drag(P3, {doc::PinSide::East, 3})) << "the release moves the pin";
  // 15 px right of the East edge, 30 + 45 x 3 px below the top.
  EXPECT_EQ(presentation::cell_to_world(v.presentation.route(R5)->start), (geom::Pos2{75.0f, 165.0f}))
      << "the previewed endpoint sits at the hypothetical slot";
  EXPECT_EQ(v.drawing.resolved_routes, (std::vector<doc::RouteId>{R5}));
  EXPECT_EQ(v.drawing.supposed, supposed);
  EXPECT_TRUE(v.untouched());

  const std::pair<doc::PinId, doc::PinSlot> slots[] = {{P3, {doc::PinSide::East, 2}}};
  v.drawing.suppose_pin_drags(slots);
  EXPECT_EQ(presentation::cell_to_world(v.presentation.route(R5)->start), (geom::Pos2{75.0f, 120.0f}));
  EXPECT_EQ(v.drawing.supposed, supposed);
  EXPECT_TRUE(v.untouched());
}

// A slot the release would not move the pin to (another pin holds it, the
// pin stands there already): the frame says so and draws the wire where it
// stays, re-solving nothing, after a frame that drew it elsewhere.
TEST(SupposePinDrag, ASlotTheReleaseRefusesDrawsTheWireWhereItStays) {
  // Pin 9 holds East 2 of block 1.
  Frames v(two_blocks_built().pin(9, 1, {doc::PinSide::East, 2}).build());
  const geom::Pos2 laid = v.start();
  for (const doc::PinSlot refused : {doc::PinSlot{doc::PinSide::East, 2}, doc::PinSlot{doc::PinSide::East, 0}}) {
    SCOPED_TRACE(refused.offset);
    ASSERT_TRUE(v.drawing.suppose_pin_drag(P3, {doc::PinSide::East, 3}));
    ASSERT_NE(v.start(), laid);
    EXPECT_FALSE(v.drawing.suppose_pin_drag(P3, refused)) << "the release leaves the pin where it is";
    EXPECT_EQ(v.start(), laid) << "the frame draws the wire where the release leaves it";
    EXPECT_TRUE(v.drawing.resolved_routes.empty());
    EXPECT_TRUE(v.untouched());
  }
}

// The 3 x 3 sample grid, inside its enclosing block, wires laid.
struct Grid : Frames {
  Grid() : Frames(*doc::fixtures::scale::build_scale(3), {doc::BlockId{1}}) {}
  std::size_t stored_corners() const {
    std::size_t n = 0;
    for (const doc::RouteId id : drawing.scope_route_ids()) n += document.route(id)->waypoints.size();
    return n;
  }
  ::testing::AssertionResult every_wire_valid(std::string_view what) const {
    for (const doc::RouteId id : drawing.scope_route_ids()) {
      const presentation::RouteGeometry* g = presentation.route(id);
      if (g == nullptr)
        return ::testing::AssertionFailure() << what << " " << doc::debug_text(id) << " has no geometry";
      if (auto valid = editor::testing::assert_route_valid(*g, fmt::format("{} {}", what, doc::debug_text(id))); !valid)
        return valid;
    }
    return ::testing::AssertionSuccess();
  }
};

TEST(SupposeDrag, GridFramesKeepEveryWireValidAndStoreNoCorner) {
  // block_1_1, the middle of the grid.
  const ShapeId middle = ShapeId::rect(doc::BlockId{6});
  Grid one;
  const Move drag[] = {{middle, {15.0f, 15.0f}}};
  (void)one.drawing.suppose_drag(drag);
  EXPECT_FALSE(one.drawing.resolved_routes.empty());
  EXPECT_TRUE(one.every_wire_valid("preview route"));

  Grid eight;
  const std::size_t corners = eight.stored_corners();
  for (int k = 1; k <= 8; ++k) {
    const float by = 15.0f * static_cast<float>(k);
    const Move frame[] = {{middle, {by, by}}};
    (void)eight.drawing.suppose_drag(frame);
    EXPECT_TRUE(eight.every_wire_valid("dragged route")) << "frame " << k;
  }
  EXPECT_EQ(eight.stored_corners(), corners) << fmt::format("waypoints accumulated across drag frames: {} -> {}",
                                                            corners, eight.stored_corners());
  EXPECT_TRUE(eight.untouched());
}

}  // namespace
}  // namespace quernel::editor::widget
