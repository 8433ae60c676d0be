// Group moves on the 50 x 50 scale sample (2,501 blocks, 10,100 pins, 7,550
// wires, each wire given four corners): one block, a 5 x 5 patch and every
// grid block, moved one cell with their wires shifted or trimmed. Each call
// pushes onto a fresh builder; the conflict test is part of the call.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/move.h"
#include "wired_scale_sample.h"

namespace {

using namespace quernel;
using bench::kSide;
using bench::patch;
using editor::shape::ShapeId;

void run(benchmark::State& state, const std::vector<ShapeId>& shapes) {
  const bench::WiredScaleSample& sample = bench::WiredScaleSample::get();
  const doc::DocView view{sample.document, sample.index};
  std::size_t ops = 0;
  for (auto _ : state) {
    doc::CommitBuilder builder{"Move", {}};
    editor::edit::move_group(view, shapes, 15.0f, 0.0f, builder);
    ops = builder.ops.size();
    benchmark::DoNotOptimize(builder.ops.data());
  }
  if (ops == 0) state.SkipWithError("the move pushed nothing");
  state.counters["ops"] = static_cast<double>(ops);
}

void BM_MoveGroupOneBlock(benchmark::State& state) { run(state, patch(kSide / 2, 1)); }
void BM_MoveGroupFiveByFive(benchmark::State& state) { run(state, patch(kSide / 2 - 2, 5)); }
void BM_MoveGroupWholeSheet(benchmark::State& state) { run(state, patch(0, kSide)); }

BENCHMARK(BM_MoveGroupOneBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveGroupFiveByFive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveGroupWholeSheet)->Unit(benchmark::kMillisecond);

}  // namespace
