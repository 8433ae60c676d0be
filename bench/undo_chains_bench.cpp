// Undo and redo as a host makes them (guide step 11: the session handed a
// document of its history) after mixed walks on the 50 x 50 and 100 x 100
// samples, settled and as built, opened at their enclosing block. Each walk
// runs in a child process of its own: 40 random commits
// (`testing::RandomCommits`, the documents it leads through kept as the
// history), then a chain of 20 undos and 20 redos back, then one undo
// back to the document as opened and one redo to the walk's end. Each
// step's refresh (`Scene::drawing`: the index and the wires brought to the
// document) is timed, and apart from it the draw of the scope after it.
// Reported: the median and the 90th percentile of the chains' refreshes
// and of refresh and draw together, the slowest jump to the document as
// opened and back to the end, and the child's resident peak after the
// walk and at the end.
// Goals: the chains' refresh median under 1 ms and 90th percentile under
// 5 ms; each jump's refresh under 50 ms.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/assert.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/random_commits.h"
#include "first_frame.h"
#include "measuring_child.h"
#include "walk_samples.h"

namespace {

using namespace quernel;

constexpr int WALKS = 3;
constexpr int STEPS = 40;
constexpr int CHAIN = 20;
constexpr double GOAL_JUMP_MS = 50;
constexpr unsigned CHILD_SECONDS = 300;

struct Walked {
  std::array<double, 2 * CHAIN> refresh_ms{};
  std::array<double, 2 * CHAIN> draw_ms{};
  int count = 0;
  double to_opened_ms = 0;
  double to_opened_draw_ms = 0;
  double to_end_ms = 0;
  double to_end_draw_ms = 0;
  double walk_peak_mb = 0;
  double peak_mb = 0;
};

// The session handed the document; its refresh and then its draw timed.
void step_to(editor::session::Scene& scene, const bench_sample::FirstFrame& first, const doc::Document& document,
             double& refresh_ms, double& draw_ms) {
  scene.document = document;
  bench_sample::sort_freed_chunks();
  const auto start = bench_sample::Clock::now();
  (void)scene.drawing();
  refresh_ms = bench_sample::ms_since(start);
  draw_ms = bench_sample::later_frame_ms(scene, first);
}

Walked walk(const doc::Document& document, std::uint32_t seed) {
  alarm(CHILD_SECONDS);
  editor::session::Scene scene = bench_sample::walk_session(document);
  bench_sample::FirstFrame first(scene, [] {});
  first.painted();
  std::vector<doc::Document> history{scene.document};
  editor::testing::RandomCommits commits(scene, seed);
  commits.redo = false;
  while (history.size() < static_cast<std::size_t>(STEPS) + 1) {
    bool made = false;
    (void)commits.step(&made);
    if (made && scene.document.stamp() != history.back().stamp()) history.push_back(scene.document);
  }
  (void)scene.drawing();
  Walked out;
  out.walk_peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  const std::size_t end = history.size() - 1;
  for (int k = 1; k <= 2 * CHAIN; ++k) {
    const std::size_t at = k <= CHAIN ? end - static_cast<std::size_t>(k) : end - static_cast<std::size_t>(2 * CHAIN - k);
    const auto i = static_cast<std::size_t>(out.count++);
    step_to(scene, first, history[at], out.refresh_ms[i], out.draw_ms[i]);
  }
  step_to(scene, first, history.front(), out.to_opened_ms, out.to_opened_draw_ms);
  step_to(scene, first, history.back(), out.to_end_ms, out.to_end_draw_ms);
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

void BM_UndoRedo(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const bool settled = state.range(1) != 0;
  const doc::Document& document = bench_sample::walk_sample(n, settled);
  std::vector<double> refresh;
  std::vector<double> with_draw;
  Walked worst;
  bool ran = true;
  for (auto _ : state) {
    refresh.clear();
    with_draw.clear();
    worst = {};
    for (int w = 0; w < WALKS; ++w) {
      const auto walked =
          bench_sample::measured_in_child([&] { return walk(document, static_cast<std::uint32_t>(w + 1)); });
      if (!walked) {
        ran = false;
        state.SkipWithError("a walking child failed or ran out of time");
        break;
      }
      for (int k = 0; k < walked->count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        refresh.push_back(walked->refresh_ms[i]);
        with_draw.push_back(walked->refresh_ms[i] + walked->draw_ms[i]);
      }
      worst.to_opened_ms = std::max(worst.to_opened_ms, walked->to_opened_ms);
      worst.to_opened_draw_ms = std::max(worst.to_opened_draw_ms, walked->to_opened_draw_ms);
      worst.to_end_ms = std::max(worst.to_end_ms, walked->to_end_ms);
      worst.to_end_draw_ms = std::max(worst.to_end_draw_ms, walked->to_end_draw_ms);
      worst.walk_peak_mb = std::max(worst.walk_peak_mb, walked->walk_peak_mb);
      worst.peak_mb = std::max(worst.peak_mb, walked->peak_mb);
    }
    state.SetIterationTime(bench_sample::quantile(refresh, 0.5) / 1000.0);
  }
  const double median = bench_sample::quantile(refresh, 0.5);
  const double p90 = bench_sample::quantile(refresh, 0.9);
  state.counters["steps"] = static_cast<double>(refresh.size());
  state.counters["refresh_median_ms"] = median;
  state.counters["refresh_p90_ms"] = p90;
  state.counters["with_draw_median_ms"] = bench_sample::quantile(with_draw, 0.5);
  state.counters["with_draw_p90_ms"] = bench_sample::quantile(with_draw, 0.9);
  state.counters["to_opened_ms"] = worst.to_opened_ms;
  state.counters["to_opened_draw_ms"] = worst.to_opened_draw_ms;
  state.counters["to_end_ms"] = worst.to_end_ms;
  state.counters["to_end_draw_ms"] = worst.to_end_draw_ms;
  state.counters["walk_peak_MB"] = worst.walk_peak_mb;
  state.counters["peak_MB"] = worst.peak_mb;
  const bool met = ran && median < bench_sample::REFRESH_GOAL_MEDIAN_MS && p90 < bench_sample::REFRESH_GOAL_P90_MS &&
                   worst.to_opened_ms < GOAL_JUMP_MS && worst.to_end_ms < GOAL_JUMP_MS;
  state.SetLabel(fmt::format("{}; goal: refresh median < {} ms, p90 < {} ms, to_opened and to_end < {} ms: {}",
                             settled ? "settled" : "as built", bench_sample::REFRESH_GOAL_MEDIAN_MS,
                             bench_sample::REFRESH_GOAL_P90_MS, GOAL_JUMP_MS,
                             met ? "met" : "MISSED"));
}
BENCHMARK(BM_UndoRedo)
    ->ArgNames({"side", "settled"})
    ->ArgsProduct({{50, 100}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
