// The route tool's frames through the kept inputs against frames built from
// nothing: random gesture sequences (committed moves, drag previews with
// moving and repeated deltas, cancels, scope changes) on a grid and on a
// deep document, each route-tool frame, during a preview too, compared
// lattice, weights and a searched leg.

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "doc/fixtures/scale.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/view/frame_inputs.h"
#include "geom/grid.h"
#include "router/channel.h"
#include "router/cost.h"
#include "router/point.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

// The kept router and a fresh one for the same frame must agree on the
// lattice, every weight, and legs searched across the scope (the kept one
// has served the searches of earlier frames, enough to measure its bound).
void same_frame(const widget::Drawing& d, std::span<const router::Point> points, const std::string& what,
                std::span<const router::ChannelSeed> seeds = {}) {
  widget::ScratchRouter kept = d.scratch_closed_router(points, seeds);
  router::ClosedRouter plain = widget::plain_scratch_closed_router(d, points, seeds);
  EXPECT_EQ(kept.lattice().requests.points, plain.lattice().requests.points) << what;
  EXPECT_EQ(kept.lattice().blocks, plain.lattice().blocks) << what;
  ASSERT_TRUE(kept.fingerprint() == plain.fingerprint()) << what << ": the routers differ";
  const std::vector<router::Point>& lattice = plain.lattice().requests.points;
  const router::Point legs[][2] = {{points.front(), points.back()},
                                   {points.back(), points.front()},
                                   {lattice.front(), lattice[lattice.size() / 2]},
                                   {lattice[lattice.size() / 3], points.front()}};
  for (const auto& [a, b] : legs) {
    const router::LegPath mine = kept.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, router::Direction::None);
    const router::LegPath theirs = plain.route_leg(a.x.value, a.y.value, b.x.value, b.y.value, router::Direction::None);
    EXPECT_EQ(mine.points, theirs.points) << what;
    EXPECT_EQ(mine.arrival, theirs.arrival) << what;
  }
}

class Replay {
 public:
  Replay(Scene scene, std::uint32_t seed) : scene_(std::move(scene)), rng_(seed) {}

  void run(int steps) {
    for (int i = 0; i < steps; ++i) step(fmt::format("step {}", i));
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Points from a small pool, so that frames repeat them as a pointer
  // resting on a cell does.
  std::vector<router::Point> frame_points() {
    std::vector<router::Point> out = {router::point(pick(3) * 4 - 2, pick(3) * 4 - 2)};
    if (pick(3) != 0) out.push_back(router::point(pick(4) * 5, pick(4) * 5));
    return out;
  }

  // Some frames over a free slot, with the seed of a pin not made yet.
  std::vector<router::ChannelSeed> frame_seeds() {
    if (pick(3) != 0) return {};
    return {router::ChannelSeed{pick(3) * 4 - 3, pick(3) * 4 - 2, router::Cost{0}, false}};
  }

  void tool_frames(const widget::Drawing& d, const std::string& what) {
    for (int f = 0, n = 1 + pick(3); f < n; ++f)
      same_frame(d, frame_points(), fmt::format("{} tool {}", what, f), frame_seeds());
  }

  std::vector<doc::BlockId> child_blocks() {
    const widget::Drawing d = scene_.drawing();
    std::vector<doc::BlockId> out;
    for (const auto& [id, shape] : d.blocks_layer()) out.push_back(doc::BlockId{id.number()});
    return out;
  }

  void commit_move(ShapeId shape, geom::Vec2 delta) {
    (void)scene_.commit([&](widget::Drawing& d) {
      d.move_shape(shape, delta);
      const ShapeId moved[] = {shape};
      d.trim_partial_route_approaches(moved);
    });
  }

  void step(const std::string& at) {
    tool_frames(scene_.drawing(), at);
    const std::vector<doc::BlockId> blocks = child_blocks();
    const int kind = pick(5);
    if (blocks.empty() || kind == 4) {
      // The root, or one of its blocks (a block of the grid holds no wire).
      scene_.scopes = BlockPath();
      const std::vector<doc::BlockId> outer = child_blocks();
      if (const int k = pick(static_cast<int>(outer.size()) + 1); k > 0)
        scene_.scopes = BlockPath({outer[static_cast<std::size_t>(k - 1)]});
      tool_frames(scene_.drawing(), at + " scope change");
      return;
    }
    const ShapeId shape = ShapeId::rect(blocks[static_cast<std::size_t>(pick(static_cast<int>(blocks.size())))]);
    const auto cells = [&] { return geom::grid::cells_to_px(pick(5) - 2); };
    const geom::Vec2 delta{cells(), cells()};
    if (kind == 0) {
      commit_move(shape, delta);
      tool_frames(scene_.drawing(), at + " moved");
      return;
    }
    // Drag frames, each on a drawing of its own; some repeat the last delta.
    for (int f = 0, n = 1 + pick(4); f < n; ++f) {
      const geom::Vec2 by = pick(3) == 0 ? delta : geom::Vec2{cells(), cells()};
      widget::Drawing d = scene_.drawing();
      const widget::Move moves[] = {{shape, by}};
      (void)d.suppose_drag(moves);
      tool_frames(d, fmt::format("{} drag frame {}", at, f));
    }
    if (kind == 1) commit_move(shape, delta);
    tool_frames(scene_.drawing(), at + (kind == 1 ? " dragged" : " cancelled"));
  }

  Scene scene_;
  std::mt19937 rng_;
};

TEST(RouteToolFrames, KeptInputsGiveTheRoutersAFreshBuildGives) {
  for (const std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(fmt::format("grid, seed {}", seed));
    Replay(*lowered_scene(*doc::fixtures::scale::build_scale(4)), seed).run(16);
  }
  SCOPED_TRACE("deep document");
  Replay(*lowered_scene(doc::fixtures::scale::build_nested_scale(3, 3)), 3).run(16);
}

TEST(RouteToolFrames, SameInputsShareOneRouterAndAnyChangeBuildsAgain) {
  Scene scene = *lowered_scene(*doc::fixtures::scale::build_scale(3));
  const router::Point points[] = {router::point(-2, -2), router::point(10, 10)};
  const router::Point others[] = {router::point(-2, -2), router::point(10, 15)};
  const widget::Drawing view = scene.drawing();
  const widget::ScratchRouter first = view.scratch_closed_router(points);
  EXPECT_EQ(&scene.drawing().scratch_closed_router(points).lattice(), &first.lattice())
      << "the same inputs share the router";
  const widget::ScratchRouter other = view.scratch_closed_router(others);
  EXPECT_NE(&other.lattice(), &first.lattice()) << "other points build again";
  same_frame(view, others, "other points");
  same_frame(view, points, "the first points again");
  const router::ChannelSeed seed[] = {{-3, -2, router::Cost{0}, false}};
  EXPECT_NE(&view.scratch_closed_router(points, seed).lattice(), &first.lattice()) << "a seed builds again";
  same_frame(view, points, "with a seed", seed);
  same_frame(view, points, "the first points and no seed again");

  // A preview frame draws the wires anew under the same document: the
  // router weighed on the old ones is not handed out again.
  const widget::ScratchRouter before = view.scratch_closed_router(points);
  const ShapeId block = ShapeId::rect(doc::BlockId{1 + 1 + 3 + 1});
  widget::Drawing dragged = scene.drawing();
  const widget::Move moves[] = {{block, {15.0f, 15.0f}}};
  (void)dragged.suppose_drag(moves);
  ASSERT_FALSE(dragged.resolved_routes.empty());
  EXPECT_NE(&dragged.scratch_closed_router(points).lattice(), &before.lattice());
  same_frame(dragged, points, "during the drag");

  (void)scene.commit([&](widget::Drawing& d) { d.move_shape(block, {15.0f, 15.0f}); });
  same_frame(scene.drawing(), points, "after the commit");
  scene.presentation.routes.forget();
  EXPECT_EQ(scene.presentation.routes.frame_inputs, nullptr);
}

}  // namespace
}  // namespace quernel::editor::session
