#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/testing/drawing_view.h"
#include "router/point.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::widget {
namespace {

using testing::cells;
using testing::DocBuilder;

// Block 1 with pins 10 and 11, block 2 with pin 12; wire 5 (with a corner)
// and wire 6 (bare) leave block 1, wire 7 joins nothing of block 1.
DocBuilder sample() {
  return DocBuilder()
      .block(1, 0, cells(0, 0, 4, 7))
      .block(2, 0, cells(20, 0, 4, 4))
      .block(3, 0, cells(40, 0, 4, 4))
      .pin(10, 1, {doc::PinSide::East, 0})
      .pin(11, 1, {doc::PinSide::East, 1})
      .pin(12, 2, {doc::PinSide::West, 0})
      .pin(13, 3, {doc::PinSide::West, 0})
      .pin(14, 2, {doc::PinSide::East, 0})
      .route(5, 0, 10, 12, {doc::Waypoint{{10, 2}, false}})
      .route(6, 0, 11, 12)
      .route(7, 0, 14, 13, {doc::Waypoint{{30, 2}, true}});
}

std::vector<std::string> edit_events(const trace::RecordingSubscriber& rec) {
  std::vector<std::string> out;
  for (const trace::Record& r : rec.events()) out.push_back(r.text + " " + std::get<std::string>(*r.field("edit")));
  return out;
}

TEST(RipUp, DropsTheGeometryAndForgetsTheStampEvenForAnUnknownWire) {
  testing::DrawingView v(sample().build());
  v.draw(5, {{5, 2}, {19, 2}});
  v.draw(6, {{5, 5}, {19, 2}});
  v.presentation.routes.stamp = v.document.stamp();
  const std::vector<doc::RouteId> ids{doc::RouteId{5}, doc::RouteId{99}};
  v.drawing.rip_up(ids);
  EXPECT_FALSE(v.presentation.routes.stamp);
  EXPECT_EQ(v.presentation.route(doc::RouteId{5}), nullptr);
  EXPECT_NE(v.presentation.route(doc::RouteId{6}), nullptr);

  v.presentation.routes.stamp = v.document.stamp();
  v.drawing.rip_up(std::vector<doc::RouteId>{doc::RouteId{99}});
  EXPECT_FALSE(v.presentation.routes.stamp);
}

TEST(RipUp, RerouteClearsTheCornersOfEachWireOnTheBlock) {
  trace::RecordingSubscriber rec;
  trace::ScopedSubscriber on(rec);
  testing::DrawingView v(sample().build());
  for (std::uint32_t id : {5u, 6u, 7u}) v.draw(id, {{0, 0}, {1, 0}});

  v.drawing.reroute_block(doc::BlockId{1});
  // Wire 6 stores no corner: its edit declines, it is ripped up all the same.
  EXPECT_EQ(edit_events(rec), (std::vector<std::string>{"authored reroute_block", "declined reroute_block"}));
  EXPECT_EQ(testing::narrate(v.gesture.builder.ops), (std::vector<std::string>{"route r5 update"}));
  EXPECT_EQ(v.presentation.route(doc::RouteId{5}), nullptr);
  EXPECT_EQ(v.presentation.route(doc::RouteId{6}), nullptr);
  EXPECT_NE(v.presentation.route(doc::RouteId{7}), nullptr) << "a wire off the block keeps its geometry";
  EXPECT_TRUE(v.drawing.read().doc.route(doc::RouteId{5})->waypoints.empty());

  rec.clear();
  v.drawing.reroute(doc::RouteId{7});
  EXPECT_EQ(edit_events(rec), (std::vector<std::string>{"authored reroute"}));
  EXPECT_TRUE(v.drawing.read().doc.route(doc::RouteId{7})->waypoints.empty()) << "a locked corner goes too";
  EXPECT_EQ(v.presentation.route(doc::RouteId{7}), nullptr);
  v.drawing.reroute(doc::RouteId{42});
  EXPECT_EQ(edit_events(rec).back(), "declined reroute");
}

TEST(RelayRoute, ThroughTheGivenCornersWithoutARouter) {
  // Wire 5 joins pin 10 (anchor cell (5, 2)) to pin 12 (anchor cell
  // (19, 2)) with block 3's stand-in, block 4, right between them.
  testing::DrawingView v(sample().block(4, 0, cells(10, 0, 4, 4)).label(30, 5).build());
  v.presentation.routes.stamp = v.document.stamp();
  const std::vector<std::pair<doc::RouteLabelId, geom::Pos2>> labels{{doc::RouteLabelId{30}, {150.0f, 20.0f}}};
  const auto straight = v.drawing.relay_route(doc::RouteId{5}, {}, {}, labels);
  ASSERT_TRUE(straight);
  EXPECT_TRUE(straight->corners.empty());
  // 75 px from the start anchor at x = 75, in 2^-24 px.
  EXPECT_EQ(straight->labels, (std::vector<std::pair<doc::RouteLabelId, doc::FracVal>>{
                                  {doc::RouteLabelId{30}, doc::FracVal{std::int64_t{75} << 24}}}));
  const presentation::RouteGeometry& g = *v.presentation.route(doc::RouteId{5});
  ASSERT_EQ(g.edges.size(), 1u);
  EXPECT_EQ(g.edges.begin()->second, (presentation::RouteEdge{{5, 2}, {19, 2}})) << "relaying goes through blocks";
  EXPECT_FALSE(v.presentation.routes.stamp);

  // Slanted legs bend once (the first runs across first, the last arrives
  // across); a corner keeps the lock of a previous one on its cell.
  const std::vector<router::Point> corners{router::point(10, 8), router::point(15, 8)};
  const std::vector<doc::Waypoint> previous{doc::Waypoint{{10, 8}, true}};
  const auto bent = v.drawing.relay_route(doc::RouteId{5}, corners, previous, {});
  ASSERT_TRUE(bent);
  EXPECT_EQ(bent->corners, (std::vector<doc::Waypoint>{
                               {{10, 2}, false}, {{10, 8}, true}, {{15, 8}, false}, {{15, 2}, false}}));

  EXPECT_FALSE(v.drawing.relay_route(doc::RouteId{77}, {}, {}, {}));
}

}  // namespace
}  // namespace quernel::editor::widget
