// Two tall blocks joined by N parallel wires, each storing one corner
// (bench_sample::parallel_wires_document): b1 with N East pins, b2 with N
// West pins. Each size runs in a child process of its own, so that no other
// case's heap counts: the file opened, the first frame drawn, b2 moved two
// cells right as one commit, the frame after it drawn, the document put
// back to the one before the commit (an undo, as a host does it) and the
// frame after that drawn. Every draw lays the whole scope again.
// Reported: each step in ms and the resident peak of the case.
// Goal: the first draw, the draw after the commit and the draw after the
// undo each grow at most linearly in N (each doubling at most 2.5x), and
// the first draw at 10,000 wires takes under 1 s (before: each wire's two
// ends built their block's whole shape; first draw 2.9 / 13.9 s at 5,000 /
// 10,000 wires and 20,000 past 150 s, against 0.08 / 0.15 / 0.45 s after,
// both on one loaded machine in one sitting).
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/shape/shape_id.h"
#include "first_frame.h"
#include "geom/grid.h"
#include "hostile_documents.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

// A child still running after this long is stopped and the case reported
// as failed.
constexpr unsigned CHILD_SECONDS = 150;
constexpr double DOUBLING_GOAL = 2.5;
constexpr double FIRST_DRAW_GOAL_MS = 1000;
constexpr std::int64_t FIRST_DRAW_GOAL_WIRES = 10'000;
constexpr std::array<std::int64_t, 3> SIZES = {5'000, 10'000, 20'000};

struct Figures {
  double open_ms = 0;
  double draw_ms = 0;
  double commit_ms = 0;
  double draw_after_ms = 0;
  double undo_draw_ms = 0;
  double peak_mb = 0;
};

Figures measure(std::int64_t wires) {
  alarm(CHILD_SECONDS);
  Figures out;
  const std::string file = bench_sample::parallel_wires_document(static_cast<int>(wires));
  malloc_trim(0);
  bench_sample::reset_peak();
  editor::session::Scene scene = bench_sample::opened(file, out.open_ms);
  out.draw_ms = bench_sample::frame_ms(scene);

  const doc::Document before = scene.document;
  const editor::shape::ShapeId moved[] = {editor::shape::ShapeId::rect(doc::BlockId{2})};
  const auto start = bench_sample::Clock::now();
  const auto committed = scene.commit(
      [&](editor::widget::Drawing& d) { d.move_shapes(moved, geom::Vec2{geom::grid::cells_to_px(2), 0.0f}); });
  out.commit_ms = bench_sample::ms_since(start);
  QUERNEL_ASSERT(committed.has_value() && !scene.last_ops.empty(), "the benchmark's move commits");
  out.draw_after_ms = bench_sample::frame_ms(scene);

  scene.document = before;
  out.undo_draw_ms = bench_sample::frame_ms(scene);
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

// The figures at the size measured last in this run, for the doubling.
struct Measured {
  std::int64_t wires = 0;
  Figures figures;
};

void BM_ParallelWires(benchmark::State& state) {
  static Measured previous;
  const std::int64_t wires = state.range(0);
  Figures figures;
  bool ran = true;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(wires); });
    if (measured) {
      figures = *measured;
    } else {
      ran = false;
      state.SkipWithError("the measuring child failed or ran out of time");
    }
    state.SetIterationTime((figures.draw_ms + figures.draw_after_ms + figures.undo_draw_ms) / 1000.0);
  }
  state.counters["open_ms"] = figures.open_ms;
  state.counters["draw_ms"] = figures.draw_ms;
  state.counters["commit_ms"] = figures.commit_ms;
  state.counters["draw_after_ms"] = figures.draw_after_ms;
  state.counters["undo_draw_ms"] = figures.undo_draw_ms;
  state.counters["peak_MB"] = figures.peak_mb;

  const bool doubled = previous.wires * 2 == wires;
  const Figures& half = previous.figures;
  // A step under 20 ms is never counted as missed: timer noise.
  const auto grew_well = [&](double now, double was) { return !doubled || now < 20 || now <= DOUBLING_GOAL * was; };
  bool met = ran && grew_well(figures.draw_ms, half.draw_ms) && grew_well(figures.draw_after_ms, half.draw_after_ms) &&
             grew_well(figures.undo_draw_ms, half.undo_draw_ms);
  std::string goal = "goal: each draw's doubling <= 2.5x";
  if (!doubled) goal += " (judged at twice the wires)";
  if (wires == FIRST_DRAW_GOAL_WIRES) {
    goal += ", draw_ms < 1000";
    met = met && figures.draw_ms < FIRST_DRAW_GOAL_MS;
  }
  previous = {ran ? wires : 0, figures};
  state.SetLabel(goal + ": " + (met ? "met" : "MISSED"));
}
BENCHMARK(BM_ParallelWires)
    ->ArgName("wires")
    ->Arg(SIZES[0])
    ->Arg(SIZES[1])
    ->Arg(SIZES[2])
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
