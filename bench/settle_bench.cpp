// Settling a sheet written without stored corners: `settle_corners` on the
// 25 x 25 and 50 x 50 samples as built, each wire's solved corners written
// into the document (what the guide's big-sheet step advises on opening
// such a file). Reported: the time of one settling, in ms.
// No goal: the figure is the guide's.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/widget/solve/settle_corners.h"
#include "first_frame.h"
#include "walk_samples.h"

namespace {

using namespace quernel;

void BM_SettleCorners(benchmark::State& state) {
  const doc::Document& built = bench_sample::walk_sample(state.range(0), false);
  for (auto _ : state) {
    const auto start = bench_sample::Clock::now();
    const auto settled = editor::widget::settle_corners(built);
    QUERNEL_ASSERT(settled.has_value(), "the sample settles");
    state.SetIterationTime(bench_sample::ms_since(start) / 1000.0);
    benchmark::DoNotOptimize(settled->stamp());
  }
}
BENCHMARK(BM_SettleCorners)->Arg(25)->Arg(50)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
