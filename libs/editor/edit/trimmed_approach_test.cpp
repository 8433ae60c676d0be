/*
 * Checks trimmed_approach from both ends against a table of corner lists, covering empty input,
 * single corners, and locked corners at and next to the ends.
 */
#include "editor/edit/trimmed_approach.h"

#include <gtest/gtest.h>

#include "editor/testing/doc_print.h"

namespace quernel::editor::edit {
namespace {

using Corners = std::vector<doc::Waypoint>;

// A corner that may be trimmed; pinned builds the locked one.
doc::Waypoint at(std::int32_t x, std::int32_t y, bool locked = false) { return {{x, y}, locked}; }
doc::Waypoint pinned(std::int32_t x, std::int32_t y) { return at(x, y, true); }

TEST(TrimmedApproach, DropsAtMostTwoCornersAndStopsAtALockedOne) {
  struct Case {
    const char* what;
    Corners corners;
    Corners from_end;
    Corners to_end;
  };
  // Trace of "locked next to the ends": the From end meets unlocked (30,4) and then locked (35,4),
  // so one corner goes. The To end meets (38,4) and then locked (36,4), so one goes there too.
  const Case cases[] = {
      {"nothing", {}, {}, {}},
      {"one unlocked corner", {at(1, 1)}, {}, {}},
      {"one locked corner", {pinned(1, 1)}, {pinned(1, 1)}, {pinned(1, 1)}},
      {"three unlocked", {at(1, 0), at(2, 0), at(3, 0)}, {at(3, 0)}, {at(1, 0)}},
      {"four unlocked", {at(30, 4), at(35, 4), at(38, 4), at(39, 4)}, {at(38, 4), at(39, 4)}, {at(30, 4), at(35, 4)}},
      {"locked at the ends", {pinned(30, 4), at(35, 4), pinned(38, 4)}, {pinned(30, 4), at(35, 4), pinned(38, 4)},
       {pinned(30, 4), at(35, 4), pinned(38, 4)}},
      {"locked next to the ends", {at(30, 4), pinned(35, 4), pinned(36, 4), at(38, 4)},
       {pinned(35, 4), pinned(36, 4), at(38, 4)}, {at(30, 4), pinned(35, 4), pinned(36, 4)}},
      {"two unlocked", {at(1, 0), at(2, 0)}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmed_approach(c.corners, WireEnd::From), c.from_end) << c.what;
    EXPECT_EQ(trimmed_approach(c.corners, WireEnd::To), c.to_end) << c.what;
  }
}

}  // namespace
}  // namespace quernel::editor::edit
