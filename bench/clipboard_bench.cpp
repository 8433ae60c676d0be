// The clipboard envelope of a whole 25 x 25 scale sample (5,076 records):
// written by Clipboard::to_json and read by Clipboard::from_json, in bytes
// of envelope text per second, beside the document loader reading the same
// sample's file text in the same run.
//
// Goal: each way at least the loader's bytes per second. The run ends with
// the two ratios against the loader, measured in this process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/delete.h"
#include "store/document_file.h"
#include "store/testing/document_text.h"

namespace {

using namespace quernel;
using editor::edit::Clipboard;

constexpr std::uint64_t kSide = 25;

struct Sample {
  std::string file_text;
  Clipboard clipboard = Clipboard::V2{{}, editor::edit::Origin::Copy{}};
  std::string envelope;

  static const Sample& get() {
    static const Sample sample = [] {
      auto document = doc::fixtures::scale::build_scale(kSide);
      if (!document) std::abort();
      Sample s;
      auto text = store::testing::document_text(*document);
      if (!text) std::abort();
      s.file_text = std::move(*text);
      // Every block, pin and wire: the closure adds the labels and payloads.
      std::vector<editor::edit::Target> targets;
      doc::for_each_kind([&]<doc::EntityKind K>() {
        if constexpr (std::is_constructible_v<editor::edit::Target, doc::Id<K>>) {
          for (const auto& entry : document->content().records<K>()) targets.emplace_back(entry.first);
        }
      });
      doc::DocIndex index;
      const doc::DocView view = index.view(*document);
      s.clipboard = Clipboard::V2{editor::edit::Snapshot::of(*document, editor::edit::Closure::of(view, targets)),
                                  editor::edit::Origin::Copy{}};
      auto envelope = s.clipboard.to_json();
      if (!envelope) std::abort();
      s.envelope = std::move(*envelope);
      return s;
    }();
    return sample;
  }
};

std::size_t record_count(const editor::edit::Snapshot& s) {
  return s.blocks.size() + s.pins.size() + s.routes.size() + s.labels.size() + s.texts.size() + s.areas.size() +
         s.images.size();
}

void throughput(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_DocumentLoad(benchmark::State& state) {
  const Sample& sample = Sample::get();
  for (auto _ : state) {
    auto document = store::document_file::parse(sample.file_text, "scale.json");
    if (!document) state.SkipWithError("the sample does not load");
    benchmark::DoNotOptimize(document);
  }
  throughput(state, sample.file_text);
}
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMicrosecond);

void BM_ClipboardToJson(benchmark::State& state) {
  const Sample& sample = Sample::get();
  for (auto _ : state) {
    auto text = sample.clipboard.to_json();
    benchmark::DoNotOptimize(text);
  }
  throughput(state, sample.envelope);
  state.counters["records"] = static_cast<double>(record_count(sample.clipboard.snapshot()));
}
BENCHMARK(BM_ClipboardToJson)->Unit(benchmark::kMicrosecond);

void BM_ClipboardFromJson(benchmark::State& state) {
  const Sample& sample = Sample::get();
  for (auto _ : state) {
    auto clipboard = Clipboard::from_json(sample.envelope);
    if (!clipboard) state.SkipWithError("the envelope does not read");
    benchmark::DoNotOptimize(clipboard);
  }
  throughput(state, sample.envelope);
}
BENCHMARK(BM_ClipboardFromJson)->Unit(benchmark::kMicrosecond);

// Keeps each run's bytes per second for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")) continue;
      const auto found = run.counters.find("bytes_per_second");
      if (found != run.counters.end()) rates_[run.run_name.function_name] = found->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const double loader = rate("BM_DocumentLoad");
    if (loader <= 0) return;
    for (const char* name : {"BM_ClipboardToJson", "BM_ClipboardFromJson"}) {
      const double ratio = rate(name) / loader;
      std::printf("%-22s %.2fx the loader's bytes/s (goal >= 1.00x): %s\n", name, ratio,
                  ratio >= 1.0 ? "met" : "MISSED");
    }
  }

 private:
  double rate(const std::string& name) const {
    const auto found = rates_.find(name);
    return found == rates_.end() ? 0.0 : found->second;
  }
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
