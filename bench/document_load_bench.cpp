// Loading a document file: the text of the n × n scale sample, written with
// the record writers, read by our reader into a Document (records, checks
// and all), beside the bare parse of the same text by two JSON libraries.
#include <cstdint>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "doc/fixtures/scale.h"
#include "document_loader.h"
#include "store/document_file.h"
#include "store/testing/document_text.h"

#if QUERNEL_BENCH_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#if QUERNEL_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace {

const std::string& scale_text(int64_t n) {
  static std::map<int64_t, std::string> texts;
  auto found = texts.find(n);
  if (found == texts.end()) {
    const auto document = quernel::doc::fixtures::scale::build_scale(static_cast<uint64_t>(n));
    auto text = document ? quernel::store::testing::document_text(*document) : std::nullopt;
    QUERNEL_ASSERT(text, "the scale grid of side {} writes as a document", n);
    found = texts.emplace(n, std::move(*text)).first;
  }
  return found->second;
}

using quernel::bench_sample::set_throughput;

void BM_DocumentFileParse(benchmark::State& state) {
  quernel::bench_sample::time_document_load(state, scale_text(state.range(0)));
}
BENCHMARK(BM_DocumentFileParse)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

#if QUERNEL_BENCH_NLOHMANN
void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = scale_text(state.range(0));
  for (auto _ : state) {
    auto json = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  set_throughput(state, text);
}
BENCHMARK(BM_NlohmannParse)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
#endif

#if QUERNEL_BENCH_SIMDJSON
void BM_SimdjsonDomParse(benchmark::State& state) {
  const std::string& text = scale_text(state.range(0));
  const simdjson::padded_string padded(text);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson refused the text");
    benchmark::DoNotOptimize(root);
  }
  set_throughput(state, text);
}
BENCHMARK(BM_SimdjsonDomParse)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
