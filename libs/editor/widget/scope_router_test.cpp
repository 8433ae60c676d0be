#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/presentation/route.h"
#include "editor/testing/fixture.h"
#include "editor/testing/print.h"
#include "editor/widget/drawing.h"
#include "editor/widget/testing/lent.h"
#include "router/cost.h"
#include "router/testing/printing.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::Lent;
using shape::ShapeId;
using Cell = std::pair<std::int32_t, std::int32_t>;
using Cells = std::vector<Cell>;

constexpr doc::PinSlot west(std::uint32_t offset) { return {doc::PinSide::West, offset}; }
constexpr doc::PinSlot east(std::uint32_t offset) { return {doc::PinSide::East, offset}; }

doc::Pin flipped(doc::Pin pin) {
  pin.flip_lr = true;
  return pin;
}

// At the root: b1 at px (0, 0)-(45, 60) with p1 (East 0) and p2 (West 0);
// b2 at px (150, 0)-(195, 60), too short for its pins p3 (West 2) and p4
// (East 3); root ports p5 (West), p6 (West, flipped) and p7 (East). Inside
// b1: its pins p1 and p2 seen as ports, and the block b3 with pin p8. Wire
// r1 runs from p1 to p3, r2 from p2 to p5 with a corner at (-2, 11).
doc::Document sample() {
  DocBuilder b;
  b.block(1, 0, cells(0, 0, 3, 4))
      .block(2, 0, cells(10, 0, 3, 4))
      .block(3, 1, cells(30, 0, 3, 4))
      .pin(1, 1, east(0), "", cells(20, 4, 3, 2))
      .pin(2, 1, west(0), "", cells(20, 8, 3, 2))
      .pin(3, 2, west(2))
      .pin(4, 2, east(3))
      .pin(5, 0, west(0), "", cells(0, 10, 3, 2))
      .pin(7, 0, east(1), "", cells(0, 20, 3, 2))
      .pin(8, 3, east(0))
      .route(1, 0, 1, 3)
      .route(2, 0, 2, 5, {{{-2, 11}, false}});
  doc::Pin p6;
  p6.slot = west(1);
  p6.rect = cells(0, 14, 3, 2);
  b.put(doc::PinId{6}, flipped(p6));
  return b.build();
}

std::optional<geom::Pos2> at(float x, float y) { return geom::Pos2{x, y}; }

// The pin seeds of a router (the moats' seeds cost something), as cells.
Cells pin_seeds(const router::ClosedRouter& router) {
  Cells out;
  for (const router::ChannelSeed& s : router.lattice().requests.seeds)
    if (s.cost == router::Cost{0} && !s.vertical) out.emplace_back(s.x, s.y);
  return out;
}

Cells points_of(const std::vector<router::Point>& points) {
  Cells out;
  for (const router::Point p : points) out.emplace_back(p.x.value, p.y.value);
  return out;
}

TEST(WireAnchors, WhereWiresAttachAsTheScopeShowsIt) {
  struct Case {
    std::vector<doc::BlockId> scope;
    std::uint32_t pin;
    std::optional<geom::Pos2> anchor;
  };
  const Case cases[] = {
      // Block pins: 15 px beside the edge, 30 + 45 x slot below the top.
      {{}, 1, at(60.0f, 30.0f)},
      {{}, 2, at(-15.0f, 30.0f)},
      // A block too short for slot 3 rides its pins up by 2, as far as its
      // lowest pin (slot 2) can go.
      {{}, 3, at(135.0f, 30.0f)},
      {{}, 4, at(210.0f, 75.0f)},
      // Root ports: a West port attaches beyond its right end, flipped
      // beyond its left end, an East port beyond its left end; at top + 15.
      {{}, 5, at(60.0f, 165.0f)},
      {{}, 6, at(-15.0f, 225.0f)},
      {{}, 7, at(-15.0f, 315.0f)},
      // A grandchild's pin and an absent pin.
      {{}, 8, std::nullopt},
      {{}, 9, std::nullopt},
      // Inside b1 its own pins are ports (East unflipped: beyond the left
      // end), b3's pin is a block pin, root ports and b2's pins are gone.
      {{doc::BlockId{1}}, 1, at(285.0f, 75.0f)},
      {{doc::BlockId{1}}, 2, at(360.0f, 135.0f)},
      {{doc::BlockId{1}}, 8, at(510.0f, 30.0f)},
      {{doc::BlockId{1}}, 5, std::nullopt},
      {{doc::BlockId{1}}, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    Lent lent(sample(), c.scope);
    lent.reading([&](const Drawing& d) {
      const doc::PinId pin{c.pin};
      EXPECT_EQ(d.anchor(pin), c.anchor) << "p" << c.pin << " in a scope of depth " << c.scope.size();
      EXPECT_EQ(d.anchor_pos_overridden(pin, {}), c.anchor) << "p" << c.pin;
    });
  }
}

TEST(WireAnchors, FollowSupposedRectanglesAndSlots) {
  Lent lent(sample());
  lent.reading([](const Drawing& d) {
    // Tall enough for slot 3: the shift is gone, and the block moved right.
    const std::pair<ShapeId, geom::Rect> taller[] = {{ShapeId::rect({2}), {{165.0f, 0.0f}, {210.0f, 195.0f}}}};
    const PositionOverrides tall{taller, {}};
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{3}, tall), at(150.0f, 120.0f));
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{4}, tall), at(225.0f, 165.0f));

    // p3 supposed at slot 0: it moves, p4 keeps its row, since the shift
    // still counts the stored slots (2 and 3), not the supposed ones.
    const std::pair<doc::PinId, doc::PinSlot> lowered[] = {{doc::PinId{3}, west(0)}};
    const PositionOverrides low{{}, lowered};
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{3}, low), at(135.0f, 30.0f));
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{4}, low), at(210.0f, 75.0f));

    // A slot supposed for one pin moves that pin only, side included; the
    // first entry wins.
    const std::pair<doc::PinId, doc::PinSlot> moved[] = {{doc::PinId{1}, west(2)}, {doc::PinId{1}, east(0)}};
    const PositionOverrides side{{}, moved};
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{1}, side), at(-15.0f, 120.0f));
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{2}, side), at(-15.0f, 30.0f));

    // Slots never apply to ports; rectangles do.
    const std::pair<doc::PinId, doc::PinSlot> port_slot[] = {{doc::PinId{5}, east(3)}};
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{5}, PositionOverrides{{}, port_slot}), at(60.0f, 165.0f));
    const std::pair<ShapeId, geom::Rect> port_moved[] = {{ShapeId::port({5}), {{30.0f, 30.0f}, {75.0f, 60.0f}}}};
    EXPECT_EQ(d.anchor_pos_overridden(doc::PinId{5}, PositionOverrides{port_moved, {}}), at(90.0f, 45.0f));
  });
}

TEST(WireAnchors, EveryPinListedAtOnceStandsWhereItsOwnAnchorDoes) {
  // Random blocks, some too short for their pins, with pins on both sides,
  // and random supposed rectangles and slots: the anchors listed for every
  // pin of the scope (the block's slot range taken once) against each pin's
  // own anchor.
  std::mt19937 rng(4303);
  const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  for (int trial = 0; trial < 200; ++trial) {
    DocBuilder b;
    std::uint32_t pin = 1;
    const std::uint32_t blocks = 1 + below(4);
    for (std::uint32_t k = 1; k <= blocks; ++k) {
      b.block(k, 0, cells(static_cast<std::int32_t>(k) * 20, 0, 3, 1 + below(12)));
      for (std::uint32_t n = below(7); n > 0; --n)
        b.pin(pin++, k, below(2) == 0 ? west(below(9)) : east(below(9)));
    }
    b.pin(pin++, 0, west(0), "", cells(0, 30, 3, 2));
    Lent lent(b.build());
    lent.reading([&](const Drawing& d) {
      std::vector<std::pair<ShapeId, geom::Rect>> rects;
      std::vector<std::pair<doc::PinId, doc::PinSlot>> slots;
      for (std::uint32_t k = 1; k <= blocks; ++k)
        if (below(2) == 0)
          rects.push_back({ShapeId::rect({k}), {{0.0f, 15.0f}, {45.0f, 15.0f * static_cast<float>(2 + below(30))}}});
      for (std::uint32_t p = 1; p < pin; ++p)
        if (below(4) == 0) slots.push_back({doc::PinId{p}, below(2) == 0 ? west(below(9)) : east(below(9))});
      const PositionOverrides overrides{rects, slots};
      const PinAnchors listed = shape_pin_anchors(d.routing_shapes(), overrides);
      EXPECT_EQ(listed.size(), pin - 1);
      for (const auto& [id, at] : listed)
        EXPECT_EQ(d.anchor_pos_overridden(id, overrides), at) << "p" << id.value << ", trial " << trial;
    });
  }
}

TEST(ScopeRouter, ObstaclesSeedsAndPointsOfTheScope) {
  Lent lent(sample());
  lent.reading([](const Drawing& d) {
    EXPECT_EQ((std::vector<ShapeId>{ShapeId::rect({1}), ShapeId::rect({2}), ShapeId::port({5}), ShapeId::port({6}),
                                    ShapeId::port({7})}),
              [&] {
                std::vector<ShapeId> ids;
                for (const auto& [id, shape] : d.routing_shapes()) ids.push_back(id);
                return ids;
              }());

    const router::Point extra[] = {router::point(10, 4), router::point(11, 4)};
    const router::ClosedRouter whole = d.build_router_within(std::nullopt, {}, extra);
    EXPECT_EQ(whole.lattice().blocks, (std::vector<router::Block>{
                                          {0, 0, 3, 4}, {10, 0, 13, 4}, {0, 10, 3, 12}, {0, 14, 3, 16}, {0, 20, 3, 22}}));
    // One cell beyond each anchor, away from the shape's middle; b2's pins
    // ride up with its shift.
    EXPECT_EQ(pin_seeds(whole), (Cells{{5, 2}, {-2, 2}, {8, 2}, {15, 5}, {5, 11}, {-2, 15}, {-2, 21}}));
    EXPECT_EQ(points_of(whole.lattice().requests.points), (Cells{{10, 4}, {11, 4}}));

    // Under supposed geometry the seeds follow the anchors.
    const std::pair<ShapeId, geom::Rect> taller[] = {{ShapeId::rect({2}), {{150.0f, 0.0f}, {195.0f, 195.0f}}}};
    const std::pair<doc::PinId, doc::PinSlot> slot[] = {{doc::PinId{1}, east(1)}};
    const router::ClosedRouter supposed = d.build_router_within(std::nullopt, PositionOverrides{taller, slot}, {});
    EXPECT_EQ(pin_seeds(supposed), (Cells{{5, 5}, {-2, 2}, {8, 8}, {15, 11}, {5, 11}, {-2, 15}, {-2, 21}}));

    // A region keeps what touches it: b2 meets it at x = 150, the ports lie
    // below it; the point on its corner stays, the one beyond goes.
    const geom::Rect region{{0.0f, 0.0f}, {150.0f, 60.0f}};
    const router::ClosedRouter part = d.build_router_within(region, {}, extra);
    EXPECT_EQ(part.lattice().blocks, (std::vector<router::Block>{{0, 0, 3, 4}, {10, 0, 13, 4}}));
    EXPECT_EQ(pin_seeds(part), (Cells{{5, 2}, {-2, 2}, {8, 2}, {15, 5}}));
    EXPECT_EQ(points_of(part.lattice().requests.points), (Cells{{10, 4}}));

    const router::ClosedRouter none = d.build_router_within(geom::Rect{{900.0f, 900.0f}, {990.0f, 990.0f}}, {}, extra);
    EXPECT_TRUE(none.lattice().blocks.empty());
    EXPECT_TRUE(none.lattice().requests.points.empty());
  });
}

TEST(ScopeRouter, ScratchRouterWeighsOnMaterializedWires) {
  Lent lent(sample());
  // r1 is materialized along row 2 from its anchor cell (4, 2) to (9, 2);
  // r2 has no geometry.
  const doc::GridPoint ends[] = {{4, 2}, {9, 2}};
  lent.presentation.routes.geometry[doc::RouteId{1}] = presentation::RouteGeometry::through(ends);
  lent.reading([](const Drawing& d) {
    const router::Point extra[] = {router::point(4, 4)};
    ScratchRouter scratch = d.scratch_closed_router(extra);
    // Every wire's anchor cells and corners, in wire order, then the caller's.
    EXPECT_EQ(points_of(scratch.lattice().requests.points),
              (Cells{{4, 2}, {9, 2}, {-1, 2}, {4, 11}, {-2, 11}, {4, 4}}));

    const router::ClosedRouter plain = d.build_router_within(std::nullopt, {}, scratch.lattice().requests.points);
    const router::Fingerprint a = plain.fingerprint();
    const router::Fingerprint b = scratch.fingerprint();
    ASSERT_EQ(a.points, b.points);
    ASSERT_EQ(a.edges.size(), b.edges.size());
    std::int64_t added = 0;
    for (std::size_t i = 0; i < a.edges.size(); ++i) {
      const auto& e = b.edges[i];
      const std::int64_t more = b.edges[i].weight.raw - a.edges[i].weight.raw;
      if (more == 0) continue;
      EXPECT_TRUE(e.y_a == 2 && e.y_b == 2 && e.x_a >= 4 && e.x_b <= 9)
          << "(" << e.x_a << ", " << e.y_a << ")-(" << e.x_b << ", " << e.y_b << ")";
      EXPECT_EQ(more, router::WIRE_COST.raw * (e.x_b - e.x_a));
      added += more;
    }
    EXPECT_EQ(added, 5 * router::WIRE_COST.raw);
  });
}

}  // namespace
}  // namespace quernel::editor::widget
