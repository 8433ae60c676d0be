// Recording the blocks and pins of the 25 x 25 scale sample (626 blocks,
// 2,550 pins), with and without its 1,900 wires laid as straight edges,
// into a display list and into a bounds-only extent. The text layout cache
// is warm: every frame after the first draws texts it has laid out before.

// GCC 12 reports moves of display-list variants it cannot see through as
// possibly uninitialized; the ops are built whole before they are moved.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <benchmark/benchmark.h>

#include "scale_draw_sample.h"
#include "paint/extent.h"

namespace {

using namespace quernel;
using bench::draw_blocks_and_pins;
using bench::draw_wires;
using bench::Rec;
using Sample = bench::ScaleDrawSample;

void BM_RecordBlocksAndPins(benchmark::State& state) {
  const Sample& s = Sample::get();
  std::size_t ops = 0;
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    draw_blocks_and_pins(s, editor::render::DrawContext<Rec>{s.theme, recording, 1.0f});
    ops = recording.ops().size();
    benchmark::DoNotOptimize(recording.ops().data());
  }
  state.counters["ops"] = static_cast<double>(ops);
}
BENCHMARK(BM_RecordBlocksAndPins)->Unit(benchmark::kMillisecond);

void BM_ExtentBlocksAndPins(benchmark::State& state) {
  const Sample& s = Sample::get();
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    paint::Extent<Rec> extent(recording);
    draw_blocks_and_pins(s, editor::render::DrawContext<paint::Extent<Rec>>{s.theme, extent, 1.0f});
    benchmark::DoNotOptimize(extent.bounds());
  }
}
BENCHMARK(BM_ExtentBlocksAndPins)->Unit(benchmark::kMillisecond);

void BM_RecordBlocksPinsAndWires(benchmark::State& state) {
  const Sample& s = Sample::get();
  std::size_t ops = 0;
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    const editor::render::DrawContext<Rec> ctx{s.theme, recording, 1.0f};
    draw_blocks_and_pins(s, ctx);
    draw_wires(s, ctx);
    ops = recording.ops().size();
    benchmark::DoNotOptimize(recording.ops().data());
  }
  state.counters["ops"] = static_cast<double>(ops);
}
BENCHMARK(BM_RecordBlocksPinsAndWires)->Unit(benchmark::kMillisecond);

void BM_ExtentBlocksPinsAndWires(benchmark::State& state) {
  const Sample& s = Sample::get();
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    paint::Extent<Rec> extent(recording);
    const editor::render::DrawContext<paint::Extent<Rec>> ctx{s.theme, extent, 1.0f};
    draw_blocks_and_pins(s, ctx);
    draw_wires(s, ctx);
    benchmark::DoNotOptimize(extent.bounds());
  }
}
BENCHMARK(BM_ExtentBlocksPinsAndWires)->Unit(benchmark::kMillisecond);

}  // namespace
