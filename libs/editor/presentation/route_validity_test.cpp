/*
 * Tests that route validation gives each rule's message in rule order, and that the document-wide
 * check needs geometry for every route and names the first route at fault.
 */
#include "editor/presentation/route_validity.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/commit.h"
#include "doc/op_codes.h"

namespace quernel::editor::presentation {
namespace {

// insert_value numbers the edges 1, 2, and so on in the given order, which is the order the checks
// walk.
RouteGeometry geometry(std::vector<RouteEdge> edges, doc::GridPoint start, doc::GridPoint end) {
  RouteGeometry g;
  for (const auto& e : edges) g.edges.insert_value(e);
  g.start = start;
  g.end = end;
  return g;
}

// A valid result reads as an empty message; every failure here carries a nonempty one.
std::string fault_of(const std::expected<void, InvalidRoute>& r) { return r ? std::string() : r.error().message; }

TEST(RouteValidity, NamesTheFirstBrokenRule) {
  struct Case {
    RouteGeometry g;
    std::string message;
  };
  // Each geometry breaks one rule not checked before it, except the second, which breaks two to
  // show that the slant wins.
  const Case cases[] = {
      {RouteGeometry{}, "r: route has no edges after load"},
      // Slanted and disconnected: the slant is reported first.
      {geometry({{{0, 0}, {2, 0}}, {{3, 0}, {4, 1}}}, {0, 0}, {4, 1}),
       "r: non-orthogonal edge GridPoint { x: 3, y: 0 } -> GridPoint { x: 4, y: 1 }"},
      {geometry({{{0, 0}, {2, 0}}, {{3, 0}, {3, 4}}}, {0, 0}, {3, 4}),
       "r: edges are not connected end-to-start (GridPoint { x: 2, y: 0 } != GridPoint { x: 3, y: 0 })"},
      {geometry({{{0, 0}, {2, 0}}}, {1, 0}, {2, 0}), "r: first edge does not start at the route start"},
      {geometry({{{0, 0}, {2, 0}}}, {0, 0}, {3, 0}), "r: last edge does not end at the route end"},
      // A zero-length edge passes.
      {geometry({{{0, 0}, {0, 0}}, {{0, 0}, {2, 0}}}, {0, 0}, {2, 0}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fault_of(assert_route_valid(c.g, "r")), c.message);
}

TEST(RouteValidity, EveryRouteOfTheDocumentNeedsValidGeometry) {
  Presentation presentation;
  // An empty document fails before any geometry is looked at, and its message names no route.
  EXPECT_EQ(fault_of(assert_all_routes_valid(doc::Document(), presentation)), "the scene must hold routes to validate");

  // Two root ports joined by two wires.
  doc::CommitBuilder builder{"wires"};
  // Both routes join pin 1 to pin 2, so only their ids tell them apart in the messages.
  for (const std::uint32_t p : {1u, 2u}) builder.push(doc::op::create(doc::PinId{p}, doc::Pin{}));
  for (const std::uint32_t r : {1u, 2u}) {
    doc::Route route;
    route.from = doc::PinId{1};
    route.to = doc::PinId{2};
    builder.push(doc::op::create(doc::RouteId{r}, std::move(route)));
  }
  const auto document = doc::Document().try_apply(*std::move(builder).seal());
  ASSERT_TRUE(document);
  EXPECT_EQ(fault_of(assert_all_routes_valid(*document, presentation)), "route r1: route has no geometry after load");
  const RouteGeometry straight = geometry({{{0, 0}, {4, 0}}}, {0, 0}, {4, 0});
  presentation.routes.geometry[doc::RouteId{1}] = straight;
  // Route 2's edge ends at {4, 0} but its end anchor is {5, 0}; route 1 now passes, so the fault
  // names r2.
  presentation.routes.geometry[doc::RouteId{2}] = geometry({{{0, 0}, {4, 0}}}, {0, 0}, {5, 0});
  EXPECT_EQ(fault_of(assert_all_routes_valid(*document, presentation)),
            "route r2: last edge does not end at the route end");
  presentation.routes.geometry[doc::RouteId{2}] = straight;
  EXPECT_EQ(fault_of(assert_all_routes_valid(*document, presentation)), "");
}

}  // namespace
}  // namespace quernel::editor::presentation
