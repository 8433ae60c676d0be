// The refresh after each commit of mixed walks on the 50 x 50 and 100 x 100
// samples, settled and as built, opened at their enclosing block: moves of
// one to three blocks by one to five cells, pin drags (the drag's last
// frame drawn, then the release), resizes, new wires, deletes of wires and
// blocks, pastes (half of them onto the wires between the blocks) and undo
// (`testing::RandomCommits`, without redo). Each walk runs in a child
// process of its own, which opens its session from the sample made once.
// After each step that changed the document the session's index is brought
// up to it (and the allocator left sorted after it), untimed, and the
// refresh timed: the wires (`refresh_routes`)
// and the pin accents, as `Scene::drawing` brings them up before anything
// reads the new document. On an as-built sample the first commit stores
// every wire's corners, and the refresh after it lays them all again.
// Reported: the median and the 90th percentile of the refreshes of all the
// walks of a sample, in ms, and the slowest; beside them the same of the
// draw of the scope after each refresh (its whole display list, as a host
// draws the next frame), which has no goal here.
// Goal: the median under 1 ms and the 90th percentile under 5 ms.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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

constexpr int WALKS = 6;
constexpr int STEPS = 40;
constexpr unsigned CHILD_SECONDS = 300;

// The refreshes of one walk, in ms.
struct Walked {
  std::array<double, STEPS> ms{};
  std::array<double, STEPS> draw_ms{};
  int count = 0;
};

Walked walk(const doc::Document& document, std::uint32_t seed) {
  alarm(CHILD_SECONDS);
  editor::session::Scene scene = bench_sample::walk_session(document);
  bench_sample::FirstFrame first(scene, [] {});
  first.painted();
  editor::testing::RandomCommits commits(scene, seed);
  commits.redo = false;
  commits.pin_frame = [](editor::widget::Drawing& d, doc::PinId pin, doc::PinSlot slot) {
    (void)d.suppose_pin_drag(pin, slot);
  };
  Walked out;
  for (int step = 0; step < STEPS; ++step) {
    const doc::DocStamp was = scene.document.stamp();
    bool made = false;
    (void)commits.step(&made);
    if (!made || scene.document.stamp() == was) continue;
    // An undo hands the session an earlier document, whose index is built
    // again: that is the index's work, not the refresh's.
    (void)scene.index.view(scene.document);
    bench_sample::sort_freed_chunks();
    const auto start = bench_sample::Clock::now();
    (void)scene.drawing();
    out.ms[static_cast<std::size_t>(out.count)] = bench_sample::ms_since(start);
    out.draw_ms[static_cast<std::size_t>(out.count++)] = bench_sample::later_frame_ms(scene, first);
  }
  return out;
}

void BM_RefreshAfterCommits(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const bool settled = state.range(1) != 0;
  const doc::Document& document = bench_sample::walk_sample(n, settled);
  std::vector<double> ms;
  std::vector<double> draw_ms;
  bool ran = true;
  for (auto _ : state) {
    ms.clear();
    draw_ms.clear();
    for (int w = 0; w < WALKS; ++w) {
      const auto walked =
          bench_sample::measured_in_child([&] { return walk(document, static_cast<std::uint32_t>(w + 1)); });
      if (!walked) {
        ran = false;
        state.SkipWithError("a walking child failed or ran out of time");
        break;
      }
      ms.insert(ms.end(), walked->ms.begin(), walked->ms.begin() + walked->count);
      draw_ms.insert(draw_ms.end(), walked->draw_ms.begin(), walked->draw_ms.begin() + walked->count);
    }
    const double median = bench_sample::quantile(ms, 0.5);
    state.SetIterationTime(median / 1000.0);
  }
  const double median = bench_sample::quantile(ms, 0.5);
  const double p90 = bench_sample::quantile(ms, 0.9);
  state.counters["refreshes"] = static_cast<double>(ms.size());
  state.counters["median_ms"] = median;
  state.counters["p90_ms"] = p90;
  state.counters["max_ms"] = ms.empty() ? 0 : *std::ranges::max_element(ms);
  state.counters["draw_median_ms"] = bench_sample::quantile(draw_ms, 0.5);
  state.counters["draw_p90_ms"] = bench_sample::quantile(draw_ms, 0.9);
  const bool met = ran && median < bench_sample::REFRESH_GOAL_MEDIAN_MS && p90 < bench_sample::REFRESH_GOAL_P90_MS;
  state.SetLabel(fmt::format("{}; goal: median < {} ms, p90 < {} ms: {}", settled ? "settled" : "as built",
                             bench_sample::REFRESH_GOAL_MEDIAN_MS, bench_sample::REFRESH_GOAL_P90_MS,
                             met ? "met" : "MISSED"));
}
BENCHMARK(BM_RefreshAfterCommits)
    ->ArgNames({"side", "settled"})
    ->ArgsProduct({{50, 100}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
