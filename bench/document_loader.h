#pragma once
// The document loader as every benchmark measures it beside its own work:
// one parse of a document file's text per iteration, reported in bytes per
// second so that peers in the same run can be compared with it.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "store/document_file.h"

namespace quernel::bench_sample {

// Bytes per second over `text`, and its size as the counter "bytes".
inline void set_throughput(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

// Parses `text` once per iteration.
inline void time_document_load(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto document = store::document_file::parse(text, "scale.json");
    if (!document) state.SkipWithError("the sample does not load");
    benchmark::DoNotOptimize(document);
  }
  set_throughput(state, text);
}

}  // namespace quernel::bench_sample
