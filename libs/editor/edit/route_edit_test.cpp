/*
 * Tests the wire edit entry points through a `Session` over a small fixture document, checking
 * which ops each call pushes and what the document holds afterwards. Results from `apply` go
 * through `folded` before the document is read back, while results from `push` are only counted.
 * The file also checks `backtracking_ordinals` against a table of hand-made cases and against a
 * plain rescanning reference on thousands of random wires.
 */
#include "editor/edit/route_edit.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/backtrack.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;

// The lock flag defaults to false, so a locked corner must be spelled out, as in the second corner
// of wire 16.
doc::Waypoint at(std::int32_t x, std::int32_t y, bool locked = false) { return {{x, y}, locked}; }

// Wires 16 and 17 run between ports 1 and 2; 16 has two corners and the
// labels 1 and 2, wire 17 the label 3.
doc::Document two_wires() {
  // The labels sit at distinct raw positions 100, 200 and 300, so a test can tell exactly which
  // one moved.
  return DocBuilder()
      .pin(1, 0, {doc::PinSide::West, 0})
      .pin(2, 0, {doc::PinSide::East, 0})
      .route(16, 0, 1, 2, {at(4, 0), at(4, 3, true)})
      .route(17, 0, 1, 2, {at(7, 7)})
      .label(1, 16, 100)
      .label(2, 16, 200)
      .label(3, 17, 300)
      .build();
}

TEST(Reroute, StoresTheSolvedCornersOfThatWireOnly) {
  Session session(two_wires());
  // Two entries name wire 16, and `reroute` takes the first, so (12, 2) wins over (1, 1). The
  // entry for wire 17 is never read.
  const std::vector<SolvedRoute> solved = {{doc::RouteId{17}, {at(9, 9)}}, {doc::RouteId{16}, {at(12, 2)}},
                                           {doc::RouteId{16}, {at(1, 1)}}};
  const auto ops = session.apply([&](auto view, auto& b) { reroute(view, doc::RouteId{16}, solved, b); });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(ops->size(), 1u);
  EXPECT_EQ(session.document().route(doc::RouteId{16})->waypoints, (std::vector<doc::Waypoint>{at(12, 2)}));
  EXPECT_EQ(session.document().route(doc::RouteId{17})->waypoints, (std::vector<doc::Waypoint>{at(7, 7)}));
}

TEST(Reroute, ClearsAWireTheSolverLeftOutAndWritesNoSameCorners) {
  Session session(two_wires());
  // `same` matches the stored corners including the lock flag, so it pushes nothing. `unlocked`
  // differs only in the flag.
  const std::vector<SolvedRoute> same = {{doc::RouteId{16}, {at(4, 0), at(4, 3, true)}}};
  const std::vector<SolvedRoute> unlocked = {{doc::RouteId{16}, {at(4, 0), at(4, 3, false)}}};
  EXPECT_TRUE(session.push([&](auto view, auto& b) { reroute(view, doc::RouteId{16}, same, b); }).empty());
  // A change of the lock flag alone is a change.
  EXPECT_EQ(session.push([&](auto view, auto& b) { reroute(view, doc::RouteId{16}, unlocked, b); }).size(), 1u);
  // Wire 99 is not in the fixture, so the record lookup fails before any comparison.
  EXPECT_TRUE(session.push([&](auto view, auto& b) { reroute(view, doc::RouteId{99}, same, b); }).empty());

  // With an empty span no entry names wire 16, so its two stored corners are compared against the
  // empty list and cleared by one update.
  ASSERT_TRUE(folded(session.apply([&](auto view, auto& b) { reroute(view, doc::RouteId{16}, {}, b); })));
  EXPECT_TRUE(session.document().route(doc::RouteId{16})->waypoints.empty());
  // A bare wire with nothing solved stays bare without a write.
  EXPECT_TRUE(session.push([&](auto view, auto& b) { reroute(view, doc::RouteId{16}, {}, b); }).empty());
}

TEST(CommitRouteEdit, WritesTheCornersThenOnlyTheLabelsThatMoved) {
  Session session(two_wires());
  // Walked in order: label 2 is already at 200 and is skipped, label 1 moves to 150, and label 9
  // is not held and is skipped, leaving two ops in all.
  const std::vector<std::pair<doc::RouteLabelId, doc::FracVal>> labels = {
      {doc::RouteLabelId{2}, doc::FracVal{200}},  // already there
      {doc::RouteLabelId{1}, doc::FracVal{150}},
      {doc::RouteLabelId{9}, doc::FracVal{5}},  // absent
  };
  // A factory, because `commit_route_edit` takes the edit by value and moves its corners out; each
  // call gets a fresh one.
  const auto edit = [&] { return RouteEdit{{at(5, 0), at(5, 3)}, labels, doc::RouteId{16}}; };
  const auto ops = session.apply([&](auto view, auto& b) { commit_route_edit(view.doc, edit(), b); });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"route r16 update", "route-label x1 update"}));
  EXPECT_EQ(session.document().route_label(doc::RouteLabelId{1})->pos, doc::FracVal{150});
  // The same edit once folded changes nothing.
  EXPECT_TRUE(session.push([&](auto view, auto& b) { commit_route_edit(view.doc, edit(), b); }).empty());
  // An absent wire takes no write at all, labels included.
  EXPECT_TRUE(session.push([&](auto view, auto& b) {
                commit_route_edit(view.doc, RouteEdit{{}, labels, doc::RouteId{99}}, b);
              }).empty());
}

// A wire's re-solve carries the labels of that wire; a label of another wire
// slipped into the list must not move along with it.
TEST(CommitRouteEdit, LeavesLabelsOfOtherWiresWhereTheyAre) {
  Session session(two_wires());
  // Label 3 belongs to wire 17, so it is skipped even though it is listed first; only label 1
  // moves, to 2.
  const std::vector<std::pair<doc::RouteLabelId, doc::FracVal>> labels = {{doc::RouteLabelId{3}, doc::FracVal{1}},
                                                                          {doc::RouteLabelId{1}, doc::FracVal{2}}};
  const auto ops = session.apply([&](auto view, auto& b) {
    // These corners equal the stored ones, so no route update comes before the label op.
    commit_route_edit(view.doc, RouteEdit{{at(4, 0), at(4, 3, true)}, labels, doc::RouteId{16}}, b);
  });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"route-label x1 update"}));
  EXPECT_EQ(session.document().route_label(doc::RouteLabelId{3})->pos, doc::FracVal{300});
}

TEST(RouteEdits, PushNothingForCornersOutsideTheDocumentExtent) {
  Session session(two_wires());
  // Both coordinates lie outside the document extent, one for each entry point, so neither call
  // pushes.
  const std::vector<SolvedRoute> solved = {{doc::RouteId{16}, {at(1048577, 0)}}};
  const std::vector<std::pair<doc::RouteLabelId, doc::FracVal>> labels = {{doc::RouteLabelId{1}, doc::FracVal{2}}};
  EXPECT_TRUE(session.push([&](auto view, auto& b) {
                reroute(view, doc::RouteId{16}, solved, b);
                // On its own, the label entry would move label 1. The out-of-extent corner returns
                // from the call before any label is looked at.
                commit_route_edit(view.doc, RouteEdit{{at(0, -1048577)}, labels, doc::RouteId{16}}, b);
              }).empty());
}

TEST(PlaceWireLabel, WritesTheDistanceOnce) {
  // One pin, wire 5 running from that pin back to itself, and label 1 at distance 0.
  Session session(DocBuilder().pin(1, 0, {}).route(5, 0, 1, 1).label(1, 5, 0).build());
  const doc::FracVal distance = doc::FracVal::from_pixels(12.5f);
  // Pins the pixel conversion, so that a change of scale shows up here rather than as a silent
  // mismatch below.
  EXPECT_EQ(distance, doc::FracVal{209715200});
  // Builds one closure per label id, all sharing the same distance.
  const auto place = [&](std::uint32_t id) {
    return [=](doc::DocView view, doc::CommitBuilder& b) { place_wire_label(view, doc::RouteLabelId{id}, distance, b); };
  };
  const auto ops = session.apply(place(1));
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(ops->size(), 1u);
  EXPECT_EQ(session.document().route_label(doc::RouteLabelId{1})->pos, distance);
  // The second placement finds label 1 already at the distance, and label 2 is not held, so
  // neither call pushes.
  EXPECT_TRUE(session.push(place(1)).empty());
  EXPECT_TRUE(session.push(place(2)).empty());
}

TEST(BacktrackingOrdinals, RemoveSpikesOneAtATimeFromTheFirst) {
  struct Case {
    const char* what;
    std::vector<doc::Waypoint> corners;
    doc::GridPoint start, end;
    std::vector<std::size_t> spikes;
  };
  // A spike is a corner where the path reverses along one straight line. In the first case, start
  // (0,0) to (5,0) to (3,0) reverses at corner 0; once it is gone, (0,0) to (3,0) to (8,0) runs
  // straight, so only {0} comes out.
  const std::vector<Case> cases = {
      {"rightward then back: the later corner stays once the first went", {at(5, 0), at(3, 0)}, {0, 0}, {8, 0}, {0}},
      {"the same on a vertical line", {at(0, 4), at(0, 2)}, {0, 0}, {0, 6}, {0}},
      {"two plain bends", {at(4, 0), at(4, 3)}, {0, 0}, {8, 3}, {}},
      {"a corner equal to a neighbour is no spike", {at(0, 0), at(4, 0)}, {0, 0}, {8, 0}, {}},
      {"straight continuation", {at(2, 0), at(5, 0)}, {0, 0}, {8, 0}, {}},
      {"a spike hidden behind another comes out after it", {at(3, 0), at(6, 0), at(1, 0)}, {0, 0}, {0, 0}, {1, 0, 2}},
      {"no corners", {}, {0, 0}, {8, 0}, {}},
      {"coordinates at the 32-bit limits",
       {at(INT32_MAX, 0), at(INT32_MIN, 0)}, {0, 0}, {INT32_MAX, 0}, {0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(backtracking_ordinals(c.corners, c.start, c.end), c.spikes) << c.what;
}

// The plain removal: the whole list scanned again from its first corner
// after each spike taken out.
std::vector<std::size_t> rescanned_spikes(const std::vector<doc::Waypoint>& corners, doc::GridPoint start,
                                          doc::GridPoint end) {
  // Differences are taken in 64 bits so that corners at the 32-bit limits cannot overflow. A
  // zero-length leg on either side is never a reversal.
  const auto reverses = [](std::int64_t a, std::int64_t b, std::int64_t next) {
    return b != a && next != b && ((b - a > 0) != (next - b > 0));
  };
  // The three points must share a row or a column, and the middle one must turn back along it.
  const auto spike = [&](doc::GridPoint p, doc::GridPoint c, doc::GridPoint s) {
    return (p.y == c.y && c.y == s.y && reverses(p.x, c.x, s.x)) ||
           (p.x == c.x && c.x == s.x && reverses(p.y, c.y, s.y));
  };
  // Holds indices into the original list, so `removed` reports input positions even after earlier
  // erasures.
  std::vector<std::size_t> remaining(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) remaining[i] = i;
  std::vector<std::size_t> removed;
  // Restarts from the first corner after each removal, because taking a corner out joins its
  // neighbours and can expose a spike before it. The loop ends after a full pass that finds
  // nothing.
  for (bool found = true; found;) {
    found = false;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      // The first and last remaining corners take the wire's start and end as their outer
      // neighbours.
      const doc::GridPoint p = i == 0 ? start : corners[remaining[i - 1]].pos;
      const doc::GridPoint s = i + 1 == remaining.size() ? end : corners[remaining[i + 1]].pos;
      if (!spike(p, corners[remaining[i]].pos, s)) continue;
      removed.push_back(remaining[i]);
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
      found = true;
      break;
    }
  }
  return removed;
}

TEST(BacktrackingOrdinals, StepsBackAsTheRescanFromTheFirstCornerWouldOnRandomWires) {
  // Corners on a few rows and columns, so that many double back, some
  // behind others.
  std::mt19937 rng(43);
  // Values 0 to 3 keep the points on a few rows and columns.
  const auto coordinate = [&] { return static_cast<std::int32_t>(rng() % 4); };
  for (int trial = 0; trial < 3000; ++trial) {
    // Between 0 and 11 corners, so empty lists are drawn too.
    std::vector<doc::Waypoint> corners(rng() % 12);
    // Half the corners sit on column 0, which makes vertical reversals common.
    for (doc::Waypoint& w : corners) w = at(rng() % 2 == 0 ? 0 : coordinate(), coordinate());
    const doc::GridPoint start{coordinate(), coordinate()};
    const doc::GridPoint end{coordinate(), coordinate()};
    // The fixed seed makes each trial reproducible from the number reported on failure.
    ASSERT_EQ(backtracking_ordinals(corners, start, end), rescanned_spikes(corners, start, end)) << "trial " << trial;
  }
}

}  // namespace
}  // namespace quernel::editor::edit
