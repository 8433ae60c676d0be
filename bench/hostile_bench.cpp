// Hand-made hostile document files, each read, turned into its creating
// commit and folded onto the empty document, as a loader does:
//   - a chain of parent links 70,000 deep, in the short array form
//     (goal: under 100 ms);
//   - 10^6 minimal blocks, "bN":{};
//   - 10^6 repeats of one key, "b1":{};
//   - 10^5 routes whose ends name no pin (the fold refuses them).
// Goal for every shape: under 1 s per 10 MB of text. The baseline beside
// each is a bare well-formedness pass of the same text by the JSON reader;
// "x skim" is the load's time over it.
//
// BM_LoadPeakMemory loads 10^6 minimal blocks in a child process and
// reports its peak resident memory (goal: under 300 MB) and the heap bytes
// per block held after the parse and after the fold; the same for a chain of
// 10^6 blocks, whose records all differ and so cannot be shared.
//
// BM_StaircaseLattice measures the closed router on a staircase of blocks,
// where every vertical channel crosses every horizontal one: nodes, edges
// and heap bytes of the built lattice at a few sizes, and nodes per block²
// (a constant there means the lattice grows with the square of the blocks),
// with no node budget. BM_StaircaseBudget builds the same staircases under
// the router's own budget: past it the lattice is left empty, so the build
// stays small (goal: under 1 s and 100 MB of heap at 800 blocks, where the
// unbudgeted lattice takes gigabytes); the unbudgeted lines, at the same
// sizes, are its baseline.
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "doc/creating_commit.h"
#include "doc/document.h"
#include "json/reader.h"
#include "measuring_child.h"
#include "router/builder.h"
#include "store/document_file.h"

namespace {

using quernel::doc::Document;

enum Shape : int64_t { Chain, MinimalBlocks, RepeatedKey, DanglingRoutes };

std::string shape_text(Shape shape, std::uint32_t n) {
  std::string text = "{\"version\":3,";
  text.reserve(static_cast<std::size_t>(n) * 24 + 64);
  text += shape == DanglingRoutes ? "\"routes\":{" : "\"blocks\":{";
  for (std::uint32_t i = 1; i <= n; ++i) {
    if (i > 1) text += ',';
    const std::string id = std::to_string(i);
    switch (shape) {
      case Chain: text += i == 1 ? "\"b1\":[]" : "\"b" + id + "\":[\"b" + std::to_string(i - 1) + "\"]"; break;
      case MinimalBlocks: text += "\"b" + id + "\":{}"; break;
      case RepeatedKey: text += "\"b1\":{}"; break;
      case DanglingRoutes: text += "\"r" + id + "\":{\"from\":\"p" + id + "\",\"to\":\"p" + id + "\"}"; break;
    }
  }
  text += "}}";
  return text;
}

const std::string& cached_text(Shape shape, std::uint32_t n) {
  static std::map<std::pair<Shape, std::uint32_t>, std::string> texts;
  auto found = texts.find({shape, n});
  if (found == texts.end()) found = texts.emplace(std::pair{shape, n}, shape_text(shape, n)).first;
  return found->second;
}

// Parse, creating commit, fold, everything kept until the fold is done.
// Whether the fold took the commit.
bool load(const std::string& text) {
  const auto parsed = quernel::store::document_file::parse(text, "hostile.json");
  if (!parsed) return false;
  const auto commit = quernel::doc::creating_commit(*parsed, "Load");
  if (!commit) return true;
  const auto folded = Document().try_apply(*commit);
  benchmark::DoNotOptimize(folded);
  return folded.has_value();
}

// Heap bytes in use, from the allocator's own books.
double heap_bytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

using quernel::bench_sample::status_kb;

struct LoadMemory {
  double base_mb = 0;   // resident before the load, the text included
  double peak_mb = 0;   // the highest resident size while loading
  double parsed_bpb = 0;
  double folded_bpb = 0;
};

// Runs in a child process of its own, so that no earlier benchmark's heap
// counts; the peak is reset once the text is made. The parsed document and
// the commit stay until the fold is done, as in `load`; the bytes per block
// after the fold count the folded document alone.
LoadMemory measure_load(Shape shape, std::uint32_t n) {
  LoadMemory out;
  const std::string text = shape_text(shape, n);
  malloc_trim(0);
  quernel::bench_sample::reset_peak();
  out.base_mb = status_kb("VmRSS") / 1024.0;
  const double before = heap_bytes();
  std::optional<Document> folded;
  {
    const auto parsed = quernel::store::document_file::parse(text, "hostile.json");
    QUERNEL_ASSERT(parsed.has_value(), "the hostile text reads");
    out.parsed_bpb = (heap_bytes() - before) / n;
    const auto commit = quernel::doc::creating_commit(*parsed, "Load");
    auto result = Document().try_apply(*commit);
    QUERNEL_ASSERT(result.has_value(), "the minimal blocks fold");
    folded = std::move(*result);
  }
  out.folded_bpb = (heap_bytes() - before) / n;
  out.peak_mb = status_kb("VmHWM") / 1024.0;
  return out;
}

void BM_LoadPeakMemory(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto n = static_cast<std::uint32_t>(state.range(1));
  LoadMemory memory;
  for (auto _ : state) {
    const auto measured = quernel::bench_sample::measured_in_child([&] { return measure_load(shape, n); });
    if (measured) memory = *measured;
    else state.SkipWithError("the measuring child failed");
  }
  state.counters["base_MB"] = memory.base_mb;
  state.counters["peak_MB"] = memory.peak_mb;
  state.counters["B_per_block_parsed"] = memory.parsed_bpb;
  state.counters["B_per_block_folded"] = memory.folded_bpb;
  state.SetLabel(shape == MinimalBlocks ? "goal: peak < 300 MB" : "no goal: every record differs");
}
BENCHMARK(BM_LoadPeakMemory)
    ->ArgNames({"shape", "n"})
    ->Args({MinimalBlocks, 1000000})
    ->Args({Chain, 1000000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

double skim_seconds(const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  constexpr int kRounds = 5;
  for (int i = 0; i < kRounds; ++i) {
    quernel::json::Reader reader(text);
    const bool skipped = reader.skip();
    QUERNEL_ASSERT(skipped, "the hostile text is well-formed JSON");
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_LoadHostile(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const std::string& text = cached_text(shape, static_cast<std::uint32_t>(state.range(1)));
  const bool expect_folded = shape != DanglingRoutes;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool folded = load(text);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (folded != expect_folded) state.SkipWithError("the load did not end as expected");
  }
  const double seconds = total / static_cast<double>(state.iterations());
  const double mb = static_cast<double>(text.size()) / 1e6;
  state.counters["MB"] = mb;
  state.counters["s_per_10MB"] = seconds / mb * 10.0;
  state.counters["x_skim"] = seconds / skim_seconds(text);
  state.SetLabel(shape == Chain ? "goal: < 100 ms, < 1 s per 10 MB" : "goal: < 1 s per 10 MB");
}
BENCHMARK(BM_LoadHostile)
    ->ArgNames({"shape", "n"})
    ->Args({Chain, 10000})
    ->Args({Chain, 70000})
    ->Args({MinimalBlocks, 1000000})
    ->Args({RepeatedKey, 1000000})
    ->Args({DanglingRoutes, 100000})
    ->Unit(benchmark::kMillisecond);

// Blocks of 2 x 2 cells on a diagonal, 6 cells apart: no column or row
// meets two of them, so every channel runs the scope's whole length.
void staircase_lattice(benchmark::State& state, std::size_t budget) {
  const auto blocks = static_cast<std::int32_t>(state.range(0));
  std::size_t nodes = 0;
  std::size_t edges = 0;
  double bytes = 0;
  for (auto _ : state) {
    quernel::router::RouterNGBuilder builder;
    builder.node_budget = budget;
    for (std::int32_t i = 0; i < blocks; ++i) builder.add_block(6 * i, 6 * i, 6 * i + 2, 6 * i + 2);
    const double before = heap_bytes();
    quernel::router::ClosedRouter router = std::move(builder).build_closed();
    bytes = heap_bytes() - before;
    nodes = router.lattice().graph.node_count();
    edges = router.lattice().graph.edge_count();
    benchmark::DoNotOptimize(router);
  }
  const double square = static_cast<double>(blocks) * blocks;
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["edges"] = static_cast<double>(edges);
  state.counters["heap_MB"] = bytes / 1e6;
  state.counters["nodes_per_block2"] = static_cast<double>(nodes) / square;
}
void BM_StaircaseLattice(benchmark::State& state) { staircase_lattice(state, SIZE_MAX); }
BENCHMARK(BM_StaircaseLattice)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_StaircaseBudget(benchmark::State& state) {
  staircase_lattice(state, quernel::router::LATTICE_NODE_BUDGET);
}
BENCHMARK(BM_StaircaseBudget)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
