// Copies of a session handed to threads: a host copies its `Scene` (a
// value) into each worker. The original holds what a commit over a big
// scope keeps for the next (the scope's frame base); each copy makes its
// own drags, a frame then the commit, on its own thread at the same time as
// the others, and must end where the same drags replayed one copy after
// another end. Run under ThreadSanitizer too (`QUERNEL_TSAN=1 ./test.sh`).

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "doc/document.h"
#include "editor/presentation/presentation.h"
#include "editor/session/drag_frame.h"
#include "editor/session/scene.h"
#include "editor/session/scene_scale.h"
#include "editor/session/testing/random_commits.h"
#include "editor/session/testing/random_picks.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "geom/grid.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace quernel::editor::session {
namespace {

using shape::ShapeId;

// Big enough for its commits and frames to keep a base (a scope of 400
// blocks), small enough for many drags under the sanitizers.
constexpr std::uint64_t SIDE = 20;
constexpr int THREADS = 8;
constexpr int DRAGS = 12;

// The grid's blocks are b2 onwards, row by row.
ShapeId grid_block(int k) { return ShapeId::rect(doc::BlockId{static_cast<std::uint32_t>(2 + k)}); }

// What one worker ends with: its document, and the wires it draws there.
struct Outcome {
  doc::Document document;
  std::vector<std::pair<doc::RouteId, presentation::RouteGeometry>> wires;
};

// One-cell drags of random blocks, each one frame then its commit. The
// frame is drawn, as a host draws it, with a shaper of the worker's own:
// its thread then keeps the blocks layer that the next frame's and the
// commit's drop tests read.
Outcome drags(Scene scene, std::uint32_t seed) {
  testing::RandomPicks picks(seed);
  const auto shaper = text::Shaper::create(0);
  EXPECT_TRUE(shaper.has_value());
  const paint::Theme theme = paint::Theme::stock();
  for (int i = 0; i < DRAGS; ++i) {
    const ShapeId block = grid_block(picks.pick(static_cast<int>(SIDE * SIDE)));
    const float cell = geom::grid::cells_to_px(picks.pick(2) == 0 ? 1 : -1);
    const geom::Vec2 by = picks.pick(2) == 0 ? geom::Vec2{cell, 0.0f} : geom::Vec2{0.0f, cell};
    {
      widget::Drawing frame = scene.drawing();
      const widget::Move drag[] = {{block, by}};
      (void)frame.suppose_drag(drag);
      paint::Recording<text::Shaper> recording{*shaper, theme.palette};
      draw_drag_frame(frame, drag, render::DrawContext<paint::Recording<text::Shaper>>{theme, recording, 1.0f});
    }
    const auto done = scene.commit([&](widget::Drawing& d) {
      d.move_shape(block, by);
      const ShapeId moved[] = {block};
      d.trim_partial_route_approaches(moved);
    });
    EXPECT_TRUE(done.has_value());
  }
  Outcome out{scene.document, {}};
  const widget::Drawing d = scene.drawing();
  for (const doc::RouteId id : d.scope_route_ids())
    if (const presentation::RouteGeometry* g = d.presentation.route(id)) out.wires.emplace_back(id, *g);
  return out;
}

// Copies of the scene, each dragged on a thread of its own, against the
// same drags replayed one copy after another.
void on_threads_as_serially(const Scene& scene) {
  std::vector<Outcome> threaded(THREADS);
  {
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t)
      workers.emplace_back([&, t] { threaded[static_cast<std::size_t>(t)] = drags(scene, static_cast<std::uint32_t>(t + 1)); });
    for (std::thread& w : workers) w.join();
  }
  for (int t = 0; t < THREADS; ++t) {
    const Outcome serial = drags(scene, static_cast<std::uint32_t>(t + 1));
    const Outcome& mine = threaded[static_cast<std::size_t>(t)];
    EXPECT_TRUE(mine.document == serial.document) << "worker " << t;
    EXPECT_TRUE(mine.wires == serial.wires) << "worker " << t;
  }
}

TEST(SessionCopies, FramedAndCommittedOnThreadsEndAsTheirSerialReplays) {
  auto made = scale_scene(SIDE);
  ASSERT_TRUE(made.has_value());
  Scene scene = std::move(*made);
  // One commit leaves the session holding the scope's base.
  const auto first = scene.commit([](widget::Drawing& d) {
    const ShapeId block = grid_block(static_cast<int>(SIDE * SIDE / 2));
    d.move_shape(block, {geom::grid::cells_to_px(1), 0.0f});
    const ShapeId moved[] = {block};
    d.trim_partial_route_approaches(moved);
  });
  ASSERT_TRUE(first.has_value());
  ASSERT_NE(scene.presentation.routes.frame_base, nullptr);

  // A copy starts without what the original writes in place.
  const Scene copy = scene;
  EXPECT_EQ(copy.presentation.routes.frame_base, nullptr);
  EXPECT_NE(scene.presentation.routes.frame_base, nullptr);

  on_threads_as_serially(scene);
  // The original's own base is as it was: a drag on it after the workers
  // ends as on a copy made before them.
  EXPECT_TRUE(drags(scene, 99).document == drags(copy, 99).document);
}

// The same after pastes onto the sheet's wires: the copies hold wires the
// refresh lays on the scope's router, which their frames and commits keep
// where the drags do not reach them.
TEST(SessionCopies, AfterPastesOntoWiresEndAsTheirSerialReplays) {
  auto made = scale_scene(SIDE);
  ASSERT_TRUE(made.has_value());
  Scene scene = std::move(*made);
  {
    testing::RandomCommits pastes(scene, 4);
    pastes.pastes_first = 12;
    for (int i = 0; i < 12; ++i) (void)pastes.step();
  }
  (void)scene.drawing();
  std::size_t deferred = 0;
  for (const auto& [scope, deferral] : scene.presentation.routes.deferred) deferred += deferral.wires.size();
  ASSERT_GT(deferred, 0u);
  on_threads_as_serially(scene);
}

}  // namespace
}  // namespace quernel::editor::session
