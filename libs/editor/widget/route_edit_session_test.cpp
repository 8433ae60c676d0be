// Planning a hand edit of a wire's corners from where the cursors grab it,
// and replaying the plan as the cursors move.

#include "editor/widget/route_edit_session.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "editor/testing/fixture.h"
#include "editor/widget/drawing.h"
#include "editor/widget/testing/drawing_view.h"

namespace quernel::editor::widget {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using geom::Pos2;
using Steps = std::vector<RouteEditStep>;

constexpr doc::RouteId R5{5};
constexpr doc::Waypoint STORED{{12, 8}, false};

// Wire 5 from pin 3 (anchor cell (5, 2)) to pin 4 (anchor cell (19, 2)),
// storing one corner at (12, 8) and drawn (5, 2) (12, 2) (12, 8) (19, 8)
// (19, 2); label 9 sits 52.5 px along it. Wire 6 belongs to block 1's
// interior; wire 7 is not drawn.
struct Grabbed : editor::testing::DrawingView {
  Grabbed()
      : DrawingView(DocBuilder()
                        .block(1, 0, cells(0, 0, 4, 4))
                        .block(2, 0, cells(20, 0, 4, 4))
                        .pin(3, 1, {doc::PinSide::East, 0})
                        .pin(4, 2, {doc::PinSide::West, 0})
                        .route(5, 0, 3, 4, {STORED})
                        .route(6, 1, 3, 4)
                        .route(7, 0, 3, 4)
                        .label(9, 5, std::int64_t{105} << 23)
                        .build()) {
    draw(5, {{5, 2}, {12, 2}, {12, 8}, {19, 8}, {19, 2}});
    draw(6, {{5, 2}, {19, 2}});
  }
  std::optional<RouteEditSession> plan(std::vector<Pos2> cursors, doc::RouteId route = R5) const {
    return drawing.route_edit_session(route, cursors);
  }
};

// The middles of the first edge and of the last.
constexpr Pos2 FIRST_MIDDLE{127.5f, 30.0f};
constexpr Pos2 LAST_MIDDLE{285.0f, 75.0f};

TEST(RouteEditSession, TwoCursorsInsertTwoLockedCornersInWireOrder) {
  const Grabbed v;
  const auto plan = v.plan({FIRST_MIDDLE, LAST_MIDDLE});
  ASSERT_TRUE(plan) << "two well-separated cursors plan";
  // The first goes before the stored corner; the second after it and after
  // the first one's corner.
  EXPECT_EQ(plan->steps, (Steps{{true, 0}, {true, 2}}));
  EXPECT_EQ(plan->labels, (std::vector<std::pair<doc::RouteLabelId, Pos2>>{{doc::RouteLabelId{9}, FIRST_MIDDLE}}));

  const std::vector<Pos2> cursors{FIRST_MIDDLE, LAST_MIDDLE};
  const std::vector<doc::Waypoint> corners = plan->replay(std::vector{STORED}, cursors);
  // 127.5 px lies halfway between cells 8 and 9 and rounds away from zero.
  EXPECT_EQ(corners, (std::vector<doc::Waypoint>{{{9, 2}, true}, STORED, {{19, 5}, true}}))
      << "one stored corner plus two insertions; the two the user placed come out locked";

  // Wherever the cursors go later, the corners keep their planned order.
  const std::vector<Pos2> swapped{{300.0f, 300.0f}, {0.0f, 0.0f}};
  EXPECT_EQ(plan->replay(std::vector{STORED}, swapped),
            (std::vector<doc::Waypoint>{{{20, 20}, true}, STORED, {{0, 0}, true}}))
      << "the replay reordered the planned corners";
}

TEST(RouteEditSession, ACursorWithinTheGrabRadiusHoldsTheStoredCorner) {
  const Grabbed v;
  const Pos2 corner{180.0f, 120.0f};
  struct Case {
    Pos2 cursor;
    Steps steps;
  };
  const Case cases[] = {
      {corner, {{false, 0}}},
      {{corner.x + 7.5f, corner.y}, {{false, 0}}},
      // 4.5 and 6 px away on the two axes: exactly 7.5 px.
      {{corner.x - 4.5f, corner.y + 6.0f}, {{false, 0}}},
      // Just beyond: a corner is inserted after the stored one, which lies
      // before the cursor along the wire.
      {{corner.x + 7.6f, corner.y}, {{true, 1}}},
  };
  for (const Case& c : cases) {
    const auto plan = v.plan({c.cursor});
    ASSERT_TRUE(plan) << c.cursor.x << ", " << c.cursor.y;
    EXPECT_EQ(plan->steps, c.steps) << c.cursor.x << ", " << c.cursor.y;
  }
  // Held and moved, the stored corner takes the cursor's cell and its lock.
  const auto held = v.plan({corner});
  ASSERT_TRUE(held);
  const std::vector<Pos2> moved{{210.0f, 135.0f}};
  EXPECT_EQ(held->replay(std::vector{STORED}, moved), (std::vector<doc::Waypoint>{{{14, 9}, true}}));
}

TEST(RouteEditSession, RefusesOneNewCornerForTwoCursorsAndWiresItCannotEdit) {
  const Grabbed v;
  // The first cursor's corner lands on (135, 30); the second cursor lies
  // within 7.5 px of it.
  EXPECT_FALSE(v.plan({FIRST_MIDDLE, {140.0f, 33.0f}}));
  EXPECT_FALSE(v.plan({FIRST_MIDDLE, FIRST_MIDDLE}));
  // Two cursors on one stored corner both hold it.
  const auto shared = v.plan({{180.0f, 120.0f}, {181.0f, 121.0f}});
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->steps, (Steps{{false, 0}, {false, 0}}));
  // Another scope's wire, a wire never drawn, a wire the document lacks.
  EXPECT_FALSE(v.plan({FIRST_MIDDLE}, doc::RouteId{6}));
  EXPECT_FALSE(v.plan({FIRST_MIDDLE}, doc::RouteId{7}));
  EXPECT_FALSE(v.plan({FIRST_MIDDLE}, doc::RouteId{77}));
}

TEST(RouteEditSession, ReplayAppendsPastTheEndAndSkipsWhatItCannotPlace) {
  const RouteEditSession plan{{{true, 9}, {false, 4}, {false, 1}}, {}};
  const std::vector<doc::Waypoint> stored{{{1, 1}, false}, {{2, 2}, true}};
  // Steps without a cursor change nothing; an ordinal the list lacks
  // neither.
  const std::vector<Pos2> two{{45.0f, 45.0f}, {90.0f, 90.0f}};
  EXPECT_EQ(plan.replay(stored, two), (std::vector<doc::Waypoint>{{{1, 1}, false}, {{2, 2}, true}, {{3, 3}, true}}));
  const std::vector<Pos2> three{{45.0f, 45.0f}, {90.0f, 90.0f}, {-22.5f, 22.5f}, {1.0f, 1.0f}};
  EXPECT_EQ(plan.replay(stored, three), (std::vector<doc::Waypoint>{{{1, 1}, false}, {{-2, 2}, true}, {{3, 3}, true}}));
  EXPECT_TRUE(plan.replay({}, {}).empty());
}

}  // namespace
}  // namespace quernel::editor::widget
