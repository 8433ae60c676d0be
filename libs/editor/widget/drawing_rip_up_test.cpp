#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/testing/drawing_view.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::widget {
namespace {

using testing::cells;
using testing::DocBuilder;

// Block 1 with pins 10 and 11, block 2 with pin 12; wire 5 (with a corner)
// and wire 6 (bare) leave block 1, wire 7 joins nothing of block 1.
doc::Document sample() {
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
      .route(7, 0, 14, 13, {doc::Waypoint{{30, 2}, true}})
      .build();
}

std::vector<std::string> edit_events(const trace::RecordingSubscriber& rec) {
  std::vector<std::string> out;
  for (const trace::Record& r : rec.events()) out.push_back(r.text + " " + std::get<std::string>(*r.field("edit")));
  return out;
}

TEST(RipUp, DropsTheGeometryAndForgetsTheStampEvenForAnUnknownWire) {
  testing::DrawingView v(sample());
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
  testing::DrawingView v(sample());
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

}  // namespace
}  // namespace quernel::editor::widget
