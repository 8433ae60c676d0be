// One authored edit of a gesture on the 50 x 50 scale sample (2,501
// blocks, 10,100 pins, 7,550 wires with four corners each): a drawing moves
// one grid block one cell, its wires trimmed, and the gesture refolds its
// op-codes onto the document and rebuilds the prediction's index.
//
// The peer is what that prediction must cost at least: one fold of the same
// op-codes plus DocIndex::of of the result, timed in the same iterations.
// Each side starts after the other's index was freed, so that both meet the
// allocator in the same state. Goal: `vs_fold_and_index` within 1.2.

#include <chrono>
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/drawing.h"
#include "wired_scale_sample.h"

namespace {

using namespace quernel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void BM_AuthorOneBlockMove(benchmark::State& state) {
  const bench::WiredScaleSample& sample = bench::WiredScaleSample::get();
  // The grid blocks stand inside block b1.
  const editor::BlockPath scopes({doc::BlockId{1}});
  editor::presentation::Presentation presentation;
  const std::vector<editor::shape::ShapeId> block = bench::patch(bench::kSide / 2, 1);

  // Moves the block in a fresh gesture; the seconds it took and its op-codes.
  const auto author = [&](std::vector<doc::OpCodes>& ops) {
    editor::gesture::Gesture gesture = editor::gesture::Gesture::idle(editor::edit::describe::EDIT, false);
    editor::widget::Drawing drawing{{.document = sample.document,
                                    .index = sample.index,
                                    .scopes = scopes,
                                    .presentation = presentation,
                                    .gesture = gesture}};
    const auto start = Clock::now();
    drawing.move_shapes(block, {15.0f, 0.0f});
    const double took = seconds_since(start);
    if (!gesture.stage) state.SkipWithError("the gesture holds no prediction");
    ops = gesture.builder.ops;
    return took;
  };
  std::vector<doc::OpCodes> ops;
  author(ops);

  double mine = 0.0;
  double peer = 0.0;
  for (auto _ : state) {
    const double took = author(ops);
    state.SetIterationTime(took);
    mine += took;

    const auto start = Clock::now();
    auto folded = sample.document.try_apply(doc::Commit{"", ops});
    const doc::DocIndex index = doc::DocIndex::of(*folded);
    peer += seconds_since(start);
    benchmark::DoNotOptimize(index.blocks.size());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ops"] = static_cast<double>(ops.size());
  state.counters["fold_and_index_ms"] = peer / n * 1e3;
  state.counters["vs_fold_and_index"] = mine / peer;
  state.counters["goal_x"] = 1.2;
}

BENCHMARK(BM_AuthorOneBlockMove)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
