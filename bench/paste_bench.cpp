// Landing the whole 25 x 25 scale sample (5,076 records) in one scope:
// pasted as a duplicate into a new block of the same sample, embedded as a
// block of it, and (to show that orphan pins cost linear time) every one of
// its 2,550 pins pasted onto one block's edge; beside the document loader
// reading the same sample's file text in the same run. Each edit only
// pushes op-codes; the fold is not timed.
//
// Goal: each edit under 5 ms. The run ends with each edit's time, its
// verdict and its ratio to the loader's time, measured in this process.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/clipboard_boundary.h"
#include "editor/edit/clipboard_paste.h"
#include "editor/edit/embed.h"
#include "store/document_file.h"

#include "document_loader.h"
#include "kept_runs.h"
#include "scale_copy.h"
#include "base/assert.h"

namespace {

using namespace quernel;
using editor::edit::Scope;

constexpr std::uint64_t kSide = 25;
constexpr double kGoalMs = 5.0;
constexpr store::DocumentNonce kNonce{1};

struct Sample {
  bench_sample::ScaleCopy copy;
  // The sample with one more, empty block at the root that takes the paste.
  doc::Document target;
  doc::DocIndex index;
  doc::BlockId receiver;

  static Sample& get() {
    static Sample sample = [] {
      Sample s{bench_sample::scale_copy(kSide), {}, {}, {}};
      s.receiver = doc::BlockId{s.copy.document.ids().blocks + 1};
      doc::Block block;
      block.rect = {{-100, 0}, {8, 16}};
      doc::CommitBuilder builder{"receiver", {}};
      builder.push(doc::op::create(s.receiver, block));
      auto target = s.copy.document.try_apply(*std::move(builder).seal());
      QUERNEL_ASSERT(target, "the target block lands");
      s.target = std::move(*target);
      return s;
    }();
    return sample;
  }

  doc::DocView view() { return index.view(target); }
};

// Fails the run when the edit's commit does not fold or lands too little.
void check(benchmark::State& state, const doc::Document& document, doc::CommitBuilder builder, std::size_t at_least) {
  const std::size_t ops = builder.ops.size();
  auto commit = std::move(builder).seal();
  if (!commit || ops < at_least || !document.try_apply(*commit)) state.SkipWithError("the edit does not land");
  state.counters["ops"] = static_cast<double>(ops);
}

void BM_DocumentLoad(benchmark::State& state) { bench_sample::time_document_load(state, Sample::get().copy.file_text); }
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond);

void BM_PasteDuplicate(benchmark::State& state) {
  Sample& sample = Sample::get();
  const doc::DocView view = sample.view();
  const editor::edit::PasteRequest request{Scope::of_block(sample.receiver), {2, 2}, sample.copy.clipboard, kNonce};
  for (auto _ : state) {
    doc::Allocator ids = sample.target.ids();
    doc::CommitBuilder builder{"paste", {}};
    auto roots = editor::edit::paste(view, request, &ids, builder);
    benchmark::DoNotOptimize(roots);
    benchmark::DoNotOptimize(builder.ops.data());
  }
  doc::Allocator ids = sample.target.ids();
  doc::CommitBuilder builder{"paste", {}};
  (void)editor::edit::paste(view, request, &ids, builder);
  check(state, sample.target, std::move(builder), sample.copy.records);
  state.counters["records"] = static_cast<double>(sample.copy.records);
}
BENCHMARK(BM_PasteDuplicate)->Unit(benchmark::kMillisecond);

void BM_Embed(benchmark::State& state) {
  Sample& sample = Sample::get();
  const doc::DocView view = sample.view();
  for (auto _ : state) {
    doc::Allocator ids = sample.target.ids();
    doc::CommitBuilder builder{"embed", {}};
    auto id = editor::edit::embed(view, Scope::root(), sample.target, "Sample", {0.0f, -600.0f}, ids, builder);
    benchmark::DoNotOptimize(id);
    benchmark::DoNotOptimize(builder.ops.data());
  }
  doc::Allocator ids = sample.target.ids();
  doc::CommitBuilder builder{"embed", {}};
  (void)editor::edit::embed(view, Scope::root(), sample.target, "Sample", {0.0f, -600.0f}, ids, builder);
  check(state, sample.target, std::move(builder), sample.copy.records);
}
BENCHMARK(BM_Embed)->Unit(benchmark::kMillisecond);

void BM_PastePinsOntoOneBlock(benchmark::State& state) {
  Sample& sample = Sample::get();
  const doc::DocView view = sample.view();
  const auto& pins = sample.copy.clipboard.snapshot().pins;
  for (auto _ : state) {
    doc::Allocator ids = sample.target.ids();
    doc::CommitBuilder builder{"paste_pins", {}};
    auto landed = editor::edit::paste_pins(view, Scope::of_block(sample.receiver), pins, ids, builder);
    benchmark::DoNotOptimize(landed);
  }
  doc::Allocator ids = sample.target.ids();
  doc::CommitBuilder builder{"paste_pins", {}};
  (void)editor::edit::paste_pins(view, Scope::of_block(sample.receiver), pins, ids, builder);
  check(state, sample.target, std::move(builder), pins.size() + 1);
  state.counters["pins"] = static_cast<double>(pins.size());
}
BENCHMARK(BM_PastePinsOntoOneBlock)->Unit(benchmark::kMillisecond);

// Closes with each edit's time against the goal and the loader's time.
class GoalReporter : public bench_report::KeptRunsReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double loader = milliseconds("BM_DocumentLoad");
    for (const char* name : {"BM_PasteDuplicate", "BM_Embed", "BM_PastePinsOntoOneBlock"}) {
      const double ms = milliseconds(name);
      if (ms <= 0) continue;
      std::printf("%-26s %7.3f ms (goal < %.0f ms): %s; %.2fx the loader's %.3f ms\n", name, ms, kGoalMs,
                  ms < kGoalMs ? "met" : "MISSED", loader > 0 ? ms / loader : 0.0, loader);
    }
  }
};

}  // namespace

int main(int argc, char** argv) { return quernel::bench_report::run_benchmarks<GoalReporter>(argc, argv); }
