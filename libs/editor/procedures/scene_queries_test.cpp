/*
 * Checks the scene queries on generated grid sessions: a 4 x 4 grid for the answers, and a 2 x 2
 * grid, then altered, for each query's stop text.
 */
#include "editor/procedures/scene_queries.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/procedures/sessions.h"

namespace quernel::editor::procedures {
namespace {

TEST(SceneQueries, TheSampleGridAnswersAndValidates) {
  auto scene = grid_session(4);
  ASSERT_TRUE(scene);
  // 3n^2 + n wires, all inside the enclosing block, which is the scope.
  const std::vector<doc::RouteId> all = all_routes(*scene);
  // With n = 4 that is 3·16 + 4 = 52.
  EXPECT_EQ(all.size(), 52u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(scope_routes(*scene), all);
  // Block 2 is the first child here; the second test opens a block of that id as the scope.
  EXPECT_EQ(a_child_block(*scene), doc::BlockId{2});
  EXPECT_TRUE(assert_all_routes_valid(*scene));
  const auto edges = route_edges(*scene, all.front());
  ASSERT_TRUE(edges);
  EXPECT_FALSE(edges->empty());
  // The first edge begins where the route's geometry starts.
  EXPECT_EQ(edges->front().start, scene->presentation.route(all.front())->start);
}

TEST(SceneQueries, StopWithTheirMessages) {
  auto scene = grid_session(2);
  ASSERT_TRUE(scene);
  // Id 999 has no geometry in this grid's presentation of 3·4 + 2 = 14 routes.
  EXPECT_EQ(route_edges(*scene, doc::RouteId{999}).error(), Stop{"route is materialized"});

  const doc::RouteId first = all_routes(*scene).front();
  // Dropping one route's geometry makes validation name that route in its stop.
  scene->presentation.routes.geometry.erase(first);
  EXPECT_EQ(assert_all_routes_valid(*scene).error(),
            Stop{fmt::format("route {}: route has no geometry after load", doc::debug_text(first))});

  // Inside a grid block: no child blocks, no wires.
  scene->scopes = BlockPath({doc::BlockId{1}, doc::BlockId{2}});
  EXPECT_EQ(a_child_block(*scene).error(), Stop{"the scope has child blocks"});
  EXPECT_TRUE(scope_routes(*scene).empty());

  session::Scene empty;
  // A default scene holds no routes, and validation refuses it rather than passing vacuously.
  EXPECT_EQ(assert_all_routes_valid(empty).error(), Stop{"the scene must hold routes to validate"});
}

}  // namespace
}  // namespace quernel::editor::procedures
