/*
 * Pins down what the two fingerprints hash: start values on empty scenes, sign-extended
 * coordinates, crossings in any order, which route holds a crossing, repeatable loads, and the
 * values of the pinned table.
 */
#include "editor/procedures/fingerprints.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/procedures/pinned_fingerprints.h"
#include "editor/procedures/sessions.h"
#include "editor/widget/lay/refresh_routes.h"

namespace quernel::editor::procedures {
namespace {

using presentation::Crossing;
using presentation::Orientation;
using presentation::RouteGeometry;

constexpr std::uint64_t FNV_START = 0xcbf29ce484222325;
constexpr doc::RouteId R1{1};
constexpr doc::RouteId R2{2};

// Two root ports joined by wires 1 and 2, nothing drawn.
session::Scene two_wires() {
  std::vector<doc::OpCodes> ops;
  // Two pins and two routes, each route joining pin 1 to pin 2. No geometry is set until a test
  // writes some.
  for (const std::uint32_t p : {1u, 2u}) ops.push_back(doc::op::create(doc::PinId{p}, doc::Pin{}));
  for (const doc::RouteId r : {R1, R2}) {
    doc::Route route;
    route.from = doc::PinId{1};
    route.to = doc::PinId{2};
    ops.push_back(doc::op::create(r, std::move(route)));
  }
  auto scene = session::Scene::make(std::move(ops));
  EXPECT_TRUE(scene);
  return std::move(*scene);
}

TEST(Fingerprints, HashEveryEdgeAndEveryRoutesCrossings) {
  session::Scene scene = two_wires();
  // Nothing drawn: the geometry hash is the start value, the crossings hash
  // one separator per route.
  EXPECT_EQ(routed_geometry_fingerprint(scene), (Fingerprint{FNV_START, 0}));
  // Neither route has geometry, yet each still steps the separator, so the count is zero while the
  // hash moves off the start value.
  EXPECT_EQ(crossings_fingerprint(scene), (Fingerprint{0x0835ed07b4ee5163, 0}));

  // Coordinates enter sign-extended, the orientation as its number; a
  // drawn wire without edges adds nothing to the geometry.
  const doc::GridPoint from{-1, 2};
  const doc::GridPoint to{3, 2};
  // From (-1,2) to (3,2) is one edge, so the count is 1. The -1 enters the hash sign-extended to
  // 64 bits.
  scene.presentation.routes.geometry[R1] = RouteGeometry::through(std::vector{from, to});
  RouteGeometry crossed;
  crossed.crossings = {Crossing{{4, -7}, Orientation::Vertical}};
  // Route 2 has a crossing but no edges, so it changes only the crossings hash.
  scene.presentation.routes.geometry[R2] = crossed;
  EXPECT_EQ(routed_geometry_fingerprint(scene), (Fingerprint{0x01971b780234df05, 1}));
  EXPECT_EQ(crossings_fingerprint(scene), (Fingerprint{0x8becf404a01d530f, 1}));
}

TEST(Fingerprints, CrossingsCountInAnyOrderButNotInAnyPlace) {
  session::Scene first = two_wires();
  session::Scene second = two_wires();
  const Crossing a{{1, 5}, Orientation::Horizontal};
  const Crossing b{{1, 5}, Orientation::Vertical};
  const Crossing c{{0, 9}, Orientation::Horizontal};
  first.presentation.routes.geometry[R1].crossings = {a, b, c};
  // The same three crossings in reverse order; sorting makes the two hashes equal.
  second.presentation.routes.geometry[R1].crossings = {c, b, a};
  EXPECT_EQ(crossings_fingerprint(first), crossings_fingerprint(second));
  EXPECT_EQ(crossings_fingerprint(first).count, 3u);
  // The same crossings filed under the other wire differ.
  second.presentation.routes.geometry.erase(R1);
  // Route 1 now has no geometry and route 2 holds the crossings, so the separators fall elsewhere
  // and the hash differs.
  second.presentation.routes.geometry[R2].crossings = {a, b, c};
  EXPECT_NE(crossings_fingerprint(first), crossings_fingerprint(second));
}

TEST(Fingerprints, TheSameForEveryFreshLoad) {
  const auto one = grid_session(6);
  // Two separately built sessions must hash alike, and each must have some edges and crossings, so
  // that an empty grid cannot pass.
  const auto two = grid_session(6);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(routed_geometry_fingerprint(*one), routed_geometry_fingerprint(*two));
  EXPECT_EQ(crossings_fingerprint(*one), crossings_fingerprint(*two));
  EXPECT_GT(routed_geometry_fingerprint(*one).count, 0u);
  EXPECT_GT(crossings_fingerprint(*one).count, 0u);
}

// The fingerprints the main job's table holds every build to.
TEST(Fingerprints, TheGridAndTheSampleGiveThePinnedOnes) {
  const auto grid = grid_session(10);
  ASSERT_TRUE(grid);
  auto demo = demo_session("demo.json parses");
  ASSERT_TRUE(demo) << demo.error().message;
  // The sample's wires are refreshed before hashing, as fingerprint_report does, so this test and
  // the report hash the same state.
  widget::refresh_routes(demo->presentation, demo->index.view(demo->document));
  for (const PinnedFingerprint& pinned : PINNED_FINGERPRINTS) {
    // Each pinned entry uses the grid when its sheet is GRID_SHEET and the sample otherwise.
    const Fingerprint got = routed_geometry_fingerprint(pinned.sheet == GRID_SHEET ? *grid : *demo);
    EXPECT_EQ(got, pinned.fingerprint) << pinned.sheet << ": 0x" << std::hex << got.hash << std::dec << " ("
                                       << got.count << " edges)";
  }
}

}  // namespace
}  // namespace quernel::editor::procedures
