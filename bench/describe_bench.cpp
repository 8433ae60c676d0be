// Commit labels on the 50 x 50 scale sample: the label of a whole-sheet
// group move (every grid block one cell to the right with its wires:
// 10,050 op-codes, 2,500 blocks and 7,550 wires as subjects) and of a
// single block rename. Goals: under 2 ms and under 2 us.
//
// Each reports `vs_authoring`: its time over that of the edit authoring
// the same op-codes (move_group, rename_title), timed in the same run.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/describe.h"
#include "editor/edit/move.h"
#include "editor/edit/naming.h"
#include "wired_scale_sample.h"

namespace {

using namespace quernel;
using editor::edit::describe::Label;
using Clock = std::chrono::steady_clock;

// Seconds per call of `fn`, over `calls` calls.
template <class Fn>
double seconds_per_call(std::size_t calls, Fn&& fn) {
  const auto start = Clock::now();
  for (std::size_t i = 0; i < calls; ++i) fn();
  return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(calls);
}

// Times `describe` in the benchmark loop and once more by the clock, against
// `author` timed the same way.
template <class Author>
void run(benchmark::State& state, const Label& label, const std::vector<doc::OpCodes>& ops, std::size_t calls,
         Author&& author, double goal_seconds) {
  const bench::WiredScaleSample& sample = bench::WiredScaleSample::get();
  const doc::DocView view{sample.document, sample.index};
  std::string text;
  for (auto _ : state) {
    text = label.describing(view, ops);
    benchmark::DoNotOptimize(text.data());
  }
  const double mine = seconds_per_call(calls, [&] { benchmark::DoNotOptimize(label.describing(view, ops)); });
  const double peer = seconds_per_call(calls, author);
  state.SetLabel(text);
  state.counters["ops"] = static_cast<double>(ops.size());
  state.counters["goal_us"] = goal_seconds * 1e6;
  state.counters["vs_goal"] = mine / goal_seconds;
  state.counters["vs_authoring"] = mine / peer;
}

void BM_DescribeWholeSheetMove(benchmark::State& state) {
  const bench::WiredScaleSample& sample = bench::WiredScaleSample::get();
  const doc::DocView view{sample.document, sample.index};
  const auto shapes = bench::patch(0, bench::kSide);
  const auto author = [&] {
    doc::CommitBuilder builder{"Move", {}};
    editor::edit::move_group(view, shapes, 15.0f, 0.0f, builder);
    return builder.ops;
  };
  const std::vector<doc::OpCodes> ops = author();
  if (ops.size() != 10050) state.SkipWithError("the move did not push the 10,050 op-codes expected");
  run(state, Label::Automatic{"Move"}, ops, 20, [&] { benchmark::DoNotOptimize(author().data()); }, 2e-3);
}

void BM_DescribeRename(benchmark::State& state) {
  const bench::WiredScaleSample& sample = bench::WiredScaleSample::get();
  const doc::BlockId block{2 + bench::kSide * bench::kSide / 2};
  const auto author = [&] {
    doc::CommitBuilder builder{"Rename", {}};
    editor::edit::rename_title(sample.document, block, "Notch", builder);
    return builder.ops;
  };
  const std::vector<doc::OpCodes> ops = author();
  if (ops.size() != 1) state.SkipWithError("the rename pushed nothing");
  run(state, Label::Automatic{"Rename"}, ops, 100000, [&] { benchmark::DoNotOptimize(author().data()); }, 2e-6);
}

BENCHMARK(BM_DescribeWholeSheetMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescribeRename)->Unit(benchmark::kMicrosecond);

}  // namespace
