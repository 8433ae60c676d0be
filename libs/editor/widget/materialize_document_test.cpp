#include "editor/widget/lay/materialize_document.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/edit/create.h"
#include "editor/testing/fixture.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/testing/lent.h"
#include "editor/widget/wires/testing/route_print.h"
#include "editor/widget/wires/testing/route_validity.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::Lent;
using presentation::RouteGeometry;

constexpr doc::PinSlot west(std::uint32_t offset) { return {doc::PinSide::West, offset}; }
constexpr doc::PinSlot east(std::uint32_t offset) { return {doc::PinSide::East, offset}; }

// The spans this layer opens, "enter"/"exit" lines in order; the router's
// own spans are left out.
struct Spans {
  trace::RecordingSubscriber recorder;
  trace::ScopedSubscriber on{recorder};

  std::vector<std::string> take() {
    std::vector<std::string> out;
    for (const trace::Record& r : recorder.records())
      if (r.target == PRESENTATION_TARGET || r.target == ROUTING_TARGET) out.push_back(r.line());
    recorder.clear();
    return out;
  }
};

void refresh(Lent& lent) { refresh_routes(lent.presentation, lent.index.view(lent.document)); }

// Blocks b1 and b2 at the root with wire r1 straight from b1's East pin p1
// to b2's West pin p2 on one row; inside b1, ports p3 and p4 joined by r2
// (with a corner), and r3 from p3 to the pin p9 of a block b3 that b1 does
// not hold, so r3 has no anchor there.
DocBuilder straight_wires(bool with_r1 = true) {
  DocBuilder b;
  b.block(1, 0, cells(0, 0, 3, 4))
      .block(2, 0, cells(10, 0, 3, 4))
      .block(3, 0, cells(0, 20, 3, 4))
      .pin(1, 1, east(0))
      .pin(2, 2, west(0))
      .pin(3, 1, west(1), "", cells(0, 0, 3, 2))
      .pin(4, 1, east(1), "", cells(20, 0, 3, 2))
      .pin(9, 3, east(0))
      .route(2, 1, 3, 4, {{{10, 1}, false}})
      .route(3, 1, 3, 9);
  if (with_r1) b.route(1, 0, 1, 2);
  return b;
}

TEST(MaterializeDocument, SampleGridsLoadWithEveryWireValid) {
  struct Case {
    std::uint64_t n;
    std::int64_t routes;
    std::int64_t deferred;
  };
  // The n (n - 1) wires between neighbours of a row lie straight; the rest
  // need the router.
  for (const Case c : {Case{4, 52, 40}, Case{10, 310, 220}}) {
    auto grid = doc::fixtures::scale::build_scale(c.n);
    ASSERT_TRUE(grid);
    Lent lent(*grid);
    Spans spans;
    refresh(lent);
    EXPECT_TRUE(editor::testing::assert_all_routes_valid(lent.document, lent.presentation)) << c.n << " x " << c.n;
    const std::string routes = std::to_string(c.routes);
    EXPECT_EQ(spans.take(), (std::vector<std::string>{
                                "enter INFO quernel_editor::presentation materialize_document",
                                "enter INFO quernel_editor::widget::routing anchors routes=" + routes,
                                "exit INFO quernel_editor::widget::routing anchors",
                                "enter INFO quernel_editor::widget::routing obstacles",
                                "exit INFO quernel_editor::widget::routing obstacles",
                                "enter INFO quernel_editor::widget::routing straighten routes=" + routes,
                                "exit INFO quernel_editor::widget::routing straighten",
                                "enter INFO quernel_editor::widget::routing route_deferred deferred=" +
                                    std::to_string(c.deferred),
                                "exit INFO quernel_editor::widget::routing route_deferred",
                                "enter INFO quernel_editor::widget::routing crossings routes=" + routes,
                                "exit INFO quernel_editor::widget::routing crossings",
                                "exit INFO quernel_editor::presentation materialize_document",
                            }));
  }
}

TEST(MaterializeDocument, StraightWiresNeedNoRouterAndScopesGoInOrder) {
  Lent lent(straight_wires().build());
  const doc::GridPoint stale[] = {{50, 50}, {60, 50}};
  lent.presentation.routes.geometry[doc::RouteId{3}] = RouteGeometry::through(stale);
  Spans spans;
  refresh(lent);
  EXPECT_EQ(spans.take(), (std::vector<std::string>{
                              "enter INFO quernel_editor::presentation materialize_document",
                              "enter INFO quernel_editor::widget::routing anchors routes=1",
                              "exit INFO quernel_editor::widget::routing anchors",
                              "enter INFO quernel_editor::widget::routing obstacles",
                              "exit INFO quernel_editor::widget::routing obstacles",
                              "enter INFO quernel_editor::widget::routing straighten routes=1",
                              "exit INFO quernel_editor::widget::routing straighten",
                              "enter INFO quernel_editor::widget::routing crossings routes=1",
                              "exit INFO quernel_editor::widget::routing crossings",
                              // Inside b1: r3 has no anchor, so one wire is laid.
                              "enter INFO quernel_editor::widget::routing anchors routes=2",
                              "exit INFO quernel_editor::widget::routing anchors",
                              "enter INFO quernel_editor::widget::routing obstacles",
                              "exit INFO quernel_editor::widget::routing obstacles",
                              "enter INFO quernel_editor::widget::routing straighten routes=1",
                              "exit INFO quernel_editor::widget::routing straighten",
                              "enter INFO quernel_editor::widget::routing crossings routes=2",
                              "exit INFO quernel_editor::widget::routing crossings",
                              "exit INFO quernel_editor::presentation materialize_document",
                          }));

  // r1 from (4, 2) to (9, 2); r2 from p3's anchor right of its body, through
  // its corner, to p4's left of its body: one straight run.
  const doc::GridPoint r1[] = {{4, 2}, {9, 2}};
  EXPECT_EQ(*lent.presentation.route(doc::RouteId{1}), RouteGeometry::through(r1));
  const doc::GridPoint r2[] = {{4, 1}, {19, 1}};
  EXPECT_EQ(*lent.presentation.route(doc::RouteId{2}), RouteGeometry::through(r2));
  // A wire without an anchor keeps what it had.
  EXPECT_EQ(*lent.presentation.route(doc::RouteId{3}), RouteGeometry::through(stale));
  EXPECT_EQ(lent.presentation.routes.stamp, lent.document.stamp());

  // The same document again: nothing to do.
  refresh(lent);
  EXPECT_TRUE(spans.take().empty());
}

// Ends that meet: b1's East pin and b2's West pin anchor on one cell, and
// so do two ports of the root with one body. Each wire keeps one edge of no
// length at its anchor, as the validity rules ask.
TEST(MaterializeDocument, WiresWhoseEndsMeetKeepOneEdgeOfNoLength) {
  Lent lent(DocBuilder()
                .block(1, 0, cells(0, 0, 3, 4))
                .block(2, 0, cells(5, 0, 3, 4))
                .pin(1, 1, east(0))
                .pin(2, 2, west(0))
                .pin(3, 0, west(0), "", cells(20, 0, 3, 2))
                .pin(4, 0, west(1), "", cells(20, 0, 3, 2))
                .route(1, 0, 1, 2)
                .route(2, 0, 3, 4)
                .build());
  refresh(lent);
  EXPECT_TRUE(editor::testing::assert_all_routes_valid(lent.document, lent.presentation));
  for (const std::uint32_t id : {1u, 2u}) {
    const RouteGeometry& g = *lent.presentation.route(doc::RouteId{id});
    ASSERT_EQ(g.edges.size(), 1u) << "r" << id;
    EXPECT_EQ(g.start, g.end) << "r" << id;
    EXPECT_EQ(g.edges.begin()->second, (presentation::RouteEdge{g.start, g.start})) << "r" << id;
  }
}

TEST(MaterializeDocument, StampsAloneDecideWhatIsLaidAgain) {
  Lent lent(straight_wires().build());
  refresh(lent);
  const RouteGeometry committed = *lent.presentation.route(doc::RouteId{1});

  // A preview wrote other geometry and cleared the stamp: the next refresh
  // of the same document restores the committed wire.
  const doc::GridPoint previewed[] = {{4, 2}, {4, 9}, {9, 9}, {9, 2}};
  lent.presentation.routes.geometry[doc::RouteId{1}] = RouteGeometry::through(previewed);
  lent.presentation.routes.stamp.reset();
  refresh(lent);
  EXPECT_EQ(*lent.presentation.route(doc::RouteId{1}), committed);

  // A new document without r1: its entry goes, even though nothing else
  // changed.
  lent.document = straight_wires(false).build();
  refresh(lent);
  EXPECT_EQ(lent.presentation.route(doc::RouteId{1}), nullptr);
  EXPECT_NE(lent.presentation.route(doc::RouteId{2}), nullptr);

  // An empty document still records its stamp.
  Lent empty{doc::Document()};
  refresh(empty);
  EXPECT_EQ(empty.presentation.routes.stamp, empty.document.stamp());
  EXPECT_TRUE(empty.presentation.routes.geometry.empty());
}

// Two wires that must leave the row of their pins to get round b3 between
// b1 and b2: the lower id is routed first and the higher keeps off it.
TEST(MaterializeDocument, LaterDeferredWiresKeepOffEarlierOnes) {
  const auto with_routes = [](std::vector<std::uint32_t> routes) {
    DocBuilder b;
    b.block(1, 0, cells(0, 0, 3, 4))
        .block(2, 0, cells(20, 0, 3, 4))
        .block(3, 0, cells(9, -4, 3, 13))
        .pin(1, 1, east(0))
        .pin(2, 2, west(0));
    for (const std::uint32_t id : routes) b.route(id, 0, 1, 2);
    return b.build();
  };
  Lent alone(with_routes({4}));
  refresh(alone);
  Lent both(with_routes({4, 7}));
  refresh(both);
  const RouteGeometry& first = *both.presentation.route(doc::RouteId{4});
  const RouteGeometry& second = *both.presentation.route(doc::RouteId{7});
  EXPECT_TRUE(editor::testing::assert_route_valid(first, "route r4"));
  EXPECT_TRUE(editor::testing::assert_route_valid(second, "route r7"));
  EXPECT_EQ(first.edges, alone.presentation.route(doc::RouteId{4})->edges);
  // The second wire shares no edge with the first beyond where they leave
  // and reach the pins.
  std::size_t shared = 0;
  for (const auto& [a_id, a] : first.edges)
    for (const auto& [b_id, b] : second.edges) shared += a == b ? 1 : 0;
  EXPECT_NE(first.edges, second.edges);
  EXPECT_LT(shared, first.edges.size()) << ::testing::PrintToString(first) << "\n" << ::testing::PrintToString(second);
}

// Entered with a stale wire stamp, the first scope's own refresh lays the
// whole document before the scope is laid again: the geometry map is
// purged and rewritten under the outer call, which holds none of it.
TEST(MaterializeDocument, EnteredWithAStaleStampGivesTheSameGeometry) {
  auto grid = doc::fixtures::scale::build_scale(4);
  ASSERT_TRUE(grid);
  Lent refreshed(*grid);
  refresh(refreshed);

  Lent direct(*grid);
  // Entries of routes the document lacks, for the nested purge to drop.
  for (std::uint32_t id = 1000; id < 1200; ++id) direct.presentation.routes.geometry[doc::RouteId{id}] = {};
  Spans spans;
  materialize_document(direct.index.view(direct.document), direct.presentation);
  EXPECT_EQ(direct.presentation.routes.geometry, refreshed.presentation.routes.geometry);
  EXPECT_EQ(direct.presentation.routes.stamp, direct.document.stamp());
  EXPECT_EQ(direct.presentation.accents.stamp, direct.document.stamp());
  // One nested materialization, then the scope itself.
  std::size_t anchors = 0;
  for (const std::string& line : spans.take()) anchors += line.find("enter INFO quernel_editor::widget::routing anchors") == 0;
  EXPECT_EQ(anchors, 2u);
}

}  // namespace
}  // namespace quernel::editor::widget
