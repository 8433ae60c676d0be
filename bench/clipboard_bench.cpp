// The clipboard envelope of a whole 25 x 25 scale sample (5,076 records):
// written by Clipboard::to_json and read by Clipboard::from_json, in bytes
// of envelope text per second, beside the document loader reading the same
// sample's file text in the same run.
//
// Goal: each way at least the loader's bytes per second. The run ends with
// the two ratios against the loader, measured in this process.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/edit/clipboard.h"
#include "store/document_file.h"

#include "document_loader.h"
#include "kept_runs.h"
#include "scale_copy.h"
#include "base/assert.h"

namespace {

using namespace quernel;
using editor::edit::Clipboard;

constexpr std::uint64_t kSide = 25;

struct Sample {
  bench_sample::ScaleCopy copy;
  std::string envelope;

  static const Sample& get() {
    static const Sample sample = [] {
      Sample s{bench_sample::scale_copy(kSide), {}};
      auto envelope = s.copy.clipboard.to_json();
      QUERNEL_ASSERT(envelope, "the sample writes as an envelope");
      s.envelope = std::move(*envelope);
      return s;
    }();
    return sample;
  }
};

void BM_DocumentLoad(benchmark::State& state) { bench_sample::time_document_load(state, Sample::get().copy.file_text); }
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMicrosecond);

void BM_ClipboardToJson(benchmark::State& state) {
  const Sample& sample = Sample::get();
  for (auto _ : state) {
    auto text = sample.copy.clipboard.to_json();
    benchmark::DoNotOptimize(text);
  }
  bench_sample::set_throughput(state, sample.envelope);
  state.counters["records"] = static_cast<double>(sample.copy.records);
}
BENCHMARK(BM_ClipboardToJson)->Unit(benchmark::kMicrosecond);

void BM_ClipboardFromJson(benchmark::State& state) {
  const Sample& sample = Sample::get();
  for (auto _ : state) {
    auto clipboard = Clipboard::from_json(sample.envelope);
    if (!clipboard) state.SkipWithError("the envelope does not read");
    benchmark::DoNotOptimize(clipboard);
  }
  bench_sample::set_throughput(state, sample.envelope);
}
BENCHMARK(BM_ClipboardFromJson)->Unit(benchmark::kMicrosecond);

// Closes with each way's bytes per second against the loader's.
class RatioReporter : public bench_report::KeptRunsReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double loader = counter("BM_DocumentLoad", "bytes_per_second");
    if (loader <= 0) return;
    for (const char* name : {"BM_ClipboardToJson", "BM_ClipboardFromJson"}) {
      const double ratio = counter(name, "bytes_per_second") / loader;
      std::printf("%-22s %.2fx the loader's bytes/s (goal >= 1.00x): %s\n", name, ratio,
                  ratio >= 1.0 ? "met" : "MISSED");
    }
  }
};

}  // namespace

int main(int argc, char** argv) { return quernel::bench_report::run_benchmarks<RatioReporter>(argc, argv); }
