// Commits of blocks moved again and again on a big sample, some after drag
// frames, each solved on the base the frames or the commits before left,
// held to the same commits on a session that lets every base go before it
// commits (so that each of its commits is solved in full): the same
// documents, and the same wires drawn after each; and the frames the same
// as on a base made for each.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/frame_base.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

// The first wire whose stored corners or drawn geometry differ, as text.
std::string first_difference(Scene& got, Scene& want) {
  const widget::Drawing a = got.drawing();
  const widget::Drawing b = want.drawing();
  for (const doc::RouteId id : b.scope_route_ids()) {
    const doc::Route* x = a.read().doc.route(id);
    const doc::Route* y = b.read().doc.route(id);
    if ((x == nullptr) != (y == nullptr) || (x != nullptr && x->waypoints != y->waypoints))
      return fmt::format("r{} stores other corners", id.value);
    const presentation::RouteGeometry* g = a.presentation.route(id);
    const presentation::RouteGeometry* h = b.presentation.route(id);
    if ((g == nullptr) != (h == nullptr) || (g != nullptr && !(*g == *h))) return fmt::format("r{} drawn elsewhere", id.value);
  }
  return {};
}

// The first wire a frame draws otherwise, as text.
std::string frame_difference(const presentation::Presentation& got, const presentation::Presentation& want) {
  if (got.routes.geometry.size() != want.routes.geometry.size()) return "other wires drawn";
  for (const auto& [id, g] : want.routes.geometry) {
    const auto it = got.routes.geometry.find(id);
    if (it == got.routes.geometry.end() || !(it->second == g)) return fmt::format("r{} drawn elsewhere", id.value);
  }
  return {};
}

TEST(CommitOnBase, BlocksMovedAgainCommitAsEverySolveInFullCommits) {
  constexpr std::uint32_t N = 20;
  const doc::Document sample = *doc::fixtures::scale::build_scale(N);
  Scene fast = *lowered_scene(sample);
  Scene full = *lowered_scene(sample);
  const auto block = [](std::uint32_t r, std::uint32_t c) { return ShapeId::rect(doc::BlockId{2 + r * N + c}); };
  std::mt19937 rng(59);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ShapeId moving = block(N / 2, N / 2);
  for (int step = 0; step < 10; ++step) {
    // The same block a few times running, then another.
    if (step == 5) moving = block(static_cast<std::uint32_t>(pick(0, N - 1)), static_cast<std::uint32_t>(pick(0, N - 1)));
    const geom::Vec2 by{15.0f * static_cast<float>(pick(-2, 2)), 15.0f * static_cast<float>(pick(-2, 2))};
    const std::string named = fmt::format("step {}: b{} by ({}, {})", step, moving.number(), by.x, by.y);
    // Now and then a drag's frames first, on the base the commits before
    // left, each held to the same frame on a base made for it.
    if (step % 3 == 1) {
      widget::Drawing view = fast.drawing();
      widget::Drawing fresh = full.drawing();
      for (const float part : {0.5f, 1.0f}) {
        const widget::Move drag[] = {{moving, {by.x * part, by.y * part}}};
        (void)view.suppose_drag(drag);
        full.presentation.routes.frame_base.reset();
        (void)fresh.suppose_drag(drag);
        EXPECT_EQ(frame_difference(fast.presentation, full.presentation), "") << named << " frame " << part;
      }
    }
    full.presentation.routes.frame_base.reset();
    for (Scene* scene : {&fast, &full}) {
      (void)scene->drawing();
      const auto done = scene->commit([&](widget::Drawing& d) {
        d.move_shape(moving, by);
        const ShapeId moved[] = {moving};
        d.trim_partial_route_approaches(moved);
      });
      ASSERT_TRUE(done) << named;
    }
    EXPECT_EQ(first_difference(fast, full), "") << named;
  }
}

// A first commit on a sheet as built stores the corners of most wires: its
// base compares them with the folded document at once, and what it carries
// into the takeover after the refresh is what comparing them then gives.
// The frames and commits after it are those of a session whose base
// compares them at the takeover.
TEST(CommitOnBase, ARewriteComparedAtTheFoldCarriesWhatTheTakeoverFinds) {
  constexpr std::uint32_t N = 20;
  const doc::Document sample = *doc::fixtures::scale::build_scale(N);
  Scene ahead = *lowered_scene(sample);
  Scene later = *lowered_scene(sample);
  const ShapeId moving = ShapeId::rect(doc::BlockId{2 + (N / 2) * N + N / 2});
  const auto drag_commit = [&](Scene& scene, geom::Vec2 by) {
    (void)scene.drawing();
    return scene.commit([&](widget::Drawing& d) {
      d.move_shape(moving, by);
      const ShapeId moved[] = {moving};
      d.trim_partial_route_approaches(moved);
    });
  };
  for (Scene* scene : {&ahead, &later}) ASSERT_TRUE(drag_commit(*scene, {15.0f, 0.0f}));
  ASSERT_NE(ahead.presentation.routes.frame_base, nullptr);
  ASSERT_TRUE(ahead.presentation.routes.frame_base->ahead.has_value()) << "the first commit rewrote few wires";
  later.presentation.routes.frame_base->ahead.reset();
  EXPECT_EQ(first_difference(ahead, later), "");

  for (const geom::Vec2 by : {geom::Vec2{0.0f, 15.0f}, geom::Vec2{-15.0f, 0.0f}}) {
    const presentation::FrameBase* kept = ahead.presentation.routes.frame_base.get();
    widget::Drawing a = ahead.drawing();
    widget::Drawing b = later.drawing();
    const widget::Move drag[] = {{moving, by}};
    (void)a.suppose_drag(drag);
    EXPECT_EQ(ahead.presentation.routes.frame_base.get(), kept) << "the base was made anew, not taken over";
    (void)b.suppose_drag(drag);
    EXPECT_EQ(frame_difference(ahead.presentation, later.presentation), "");
    const auto& x = *ahead.presentation.routes.frame_base;
    const auto& y = *later.presentation.routes.frame_base;
    EXPECT_FALSE(x.ahead.has_value());
    EXPECT_EQ(x.carried.blocks, y.carried.blocks);
    EXPECT_EQ(x.carried.pins, y.carried.pins);
    EXPECT_EQ(x.carried.routes, y.carried.routes);
    for (Scene* scene : {&ahead, &later}) ASSERT_TRUE(drag_commit(*scene, by));
    EXPECT_EQ(first_difference(ahead, later), "");
  }
}

}  // namespace
}  // namespace quernel::editor::session
