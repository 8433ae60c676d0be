// The scene of one big scope and its spatial index.
//
// Recording the nine scene passes of the 25 x 25 scale sample's scope
// (625 blocks, 2,500 block pins, 50 ports, 1,900 wires laid straight) with
// warm text, beside the shape drawing of the document's blocks, pins and
// wires with no scene around it (the shape benchmark's drawing), timed in
// the same iterations. Goal: `vs_shapes` within 1.3.
//
// Building the spatial index of the 50 x 50 sample's scope from a drawing
// over its refreshed presentation (2,500 blocks, 100 ports, 7,550 wires,
// laid by the router where they need it): a fresh index every iteration,
// as after every commit (the cache would make a repeat free). Goal: under 5 ms. Then one
// point query of that index, and the shape candidates under a point that
// go through it. Goal: the query under 5 µs.

// GCC 12 reports moves of display-list variants it cannot see through as
// possibly uninitialized; the ops are built whole before they are moved.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <chrono>
#include <cstddef>
#include <utility>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/session/scene.h"
#include "editor/session/scene_scale.h"
#include "editor/widget/drawing.h"
#include "editor/widget/scene.h"
#include "editor/widget/hit/spatial.h"
#include "scale_draw_sample.h"

namespace {

using namespace quernel;
using Clock = std::chrono::steady_clock;
using bench::Rec;
using bench::ScaleDrawSample;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A drawing of the sample's grid scope (block b1), read through an idle
// gesture, handed the spatial index when one is given.
template <class Operation>
decltype(auto) on_grid(ScaleDrawSample& s, Operation&& operation, const editor::widget::SpatialIndex* spatial = nullptr) {
  static const editor::BlockPath scopes({doc::BlockId{1}});
  editor::gesture::Gesture idle = editor::gesture::Gesture::idle(editor::edit::describe::IDLE, false);
  const editor::widget::Drawing drawing{{.document = s.document,
                                        .index = s.index,
                                        .scopes = scopes,
                                        .presentation = s.presentation,
                                        .gesture = idle,
                                        .spatial = spatial}};
  return std::forward<Operation>(operation)(drawing);
}

void BM_RecordScenePasses25(benchmark::State& state) {
  ScaleDrawSample& s = ScaleDrawSample::get(25);
  std::size_t ops = 0;
  std::size_t shape_ops = 0;
  double mine = 0.0;
  double peer = 0.0;
  // Warm text on both sides.
  on_grid(s, [&](const editor::widget::Drawing& d) { editor::widget::record_scene(d, s.theme, s.shaper); });
  for (auto _ : state) {
    auto start = Clock::now();
    on_grid(s, [&](const editor::widget::Drawing& d) {
      const Rec recording = editor::widget::record_scene(d, s.theme, s.shaper);
      ops = recording.ops().size();
      benchmark::DoNotOptimize(recording.ops().data());
    });
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;

    start = Clock::now();
    {
      Rec recording(s.shaper, s.theme.palette);
      const editor::render::DrawContext<Rec> ctx{s.theme, recording, 1.0f};
      bench::draw_blocks_and_pins(s, ctx);
      bench::draw_wires(s, ctx);
      shape_ops = recording.ops().size();
      benchmark::DoNotOptimize(recording.ops().data());
    }
    peer += seconds_since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ops"] = static_cast<double>(ops);
  state.counters["shape_ops"] = static_cast<double>(shape_ops);
  state.counters["shapes_ms"] = peer / n * 1e3;
  state.counters["vs_shapes"] = mine / peer;
  state.counters["goal_x"] = 1.3;
}
BENCHMARK(BM_RecordScenePasses25)->UseManualTime()->Unit(benchmark::kMillisecond);

// The 50 x 50 grid's session with every wire laid by the refresh (the
// router where a wire needs it), made once.
editor::session::Scene& refreshed50() {
  static editor::session::Scene scene = [] {
    auto made = editor::session::scale_scene(50);
    QUERNEL_ASSERT(made.has_value(), "the 50 x 50 grid fits 32-bit ids");
    return std::move(*made);
  }();
  return scene;
}

// A drawing of its grid scope through an idle gesture, handed the index
// when one is given.
template <class Operation>
decltype(auto) on_refreshed(Operation&& operation, const editor::widget::SpatialIndex* spatial = nullptr) {
  editor::session::Scene& scene = refreshed50();
  editor::gesture::Gesture idle = editor::gesture::Gesture::idle(editor::edit::describe::IDLE, false);
  const editor::widget::Drawing drawing{{.document = scene.document,
                                        .index = scene.index,
                                        .scopes = scene.scopes,
                                        .presentation = scene.presentation,
                                        .gesture = idle,
                                        .spatial = spatial}};
  return std::forward<Operation>(operation)(drawing);
}

void BM_BuildSpatialIndex50(benchmark::State& state) {
  std::size_t entries = 0;
  refreshed50();
  for (auto _ : state) {
    on_refreshed([&](const editor::widget::Drawing& d) {
      const editor::widget::SpatialIndex index = editor::widget::SpatialIndex::from_drawing(d);
      entries = index.size();
      benchmark::DoNotOptimize(&index);
    });
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["goal_ms"] = 5.0;
}
BENCHMARK(BM_BuildSpatialIndex50)->Unit(benchmark::kMillisecond);

// The 50 x 50 scope's index and a point on a block near the middle.
struct Probe {
  editor::widget::SpatialIndex index =
      on_refreshed([](const editor::widget::Drawing& d) { return editor::widget::SpatialIndex::from_drawing(d); });
  geom::Rect point = [] {
    const doc::Block& b = *refreshed50().document.block(doc::BlockId{2 + 25 * 50 + 25});
    const geom::Pos2 p{geom::grid::cells_to_px(b.rect.top_left.x) + 20.0f, geom::grid::cells_to_px(b.rect.top_left.y) + 20.0f};
    return geom::Rect{p, p};
  }();
};

void BM_PointQuery50(benchmark::State& state) {
  const Probe probe;
  std::size_t hits = 0;
  for (auto _ : state) {
    const auto found = probe.index.query(probe.point);
    hits = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["goal_us"] = 5.0;
}
BENCHMARK(BM_PointQuery50)->Unit(benchmark::kMicrosecond);

void BM_ShapeCandidatesAtAPoint50(benchmark::State& state) {
  Probe probe;
  std::size_t shapes = 0;
  for (auto _ : state) {
    on_refreshed([&](const editor::widget::Drawing& d) {
      const auto found = d.shape_candidates(probe.point);
      shapes = found.size();
      benchmark::DoNotOptimize(found.data());
    }, &probe.index);
  }
  state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_ShapeCandidatesAtAPoint50)->Unit(benchmark::kMicrosecond);

}  // namespace
