// Per-pin edits of a multi-selection in one gesture: N ports inside block
// b1 (bench_sample::pins_on_a_block_document with port bodies), each port
// flipped (`flip_shape_pins`) or turned to its next direction
// (`cycle_pin_kind`) in one commit, either one call per port or one call
// of the batch form for all of them. Each case runs in a child process of
// its own, so that no other case's heap counts.
// Reported: the commit (gesture reset, the edits authored, sealed and
// folded) in ms and the resident peak of the case.
// Goals: the batch form of 10^4 flips under 1 s; one call per port grows
// at most linearly (each doubling at most 2.5x) and, at 10^4, stays under
// 1 s too (before: every call folded all the op-codes authored so far onto
// the document: a call per port 3.0 / 17.5 / 83 s at 2,500 / 5,000 / 10^4
// ports, against 15 / 29 / 42 ms after, and 42 ms through the batch form at
// 10^4, on one loaded machine in one sitting).
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/path.h"
#include "editor/shape/shape_id.h"
#include "first_frame.h"
#include "hostile_documents.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

enum Case : std::int64_t { FlipEach, FlipBatch, CycleEach, CycleBatch };

constexpr unsigned CHILD_SECONDS = 150;
constexpr double DOUBLING_GOAL = 2.5;
constexpr double GOAL_MS = 1000;
constexpr std::int64_t GOAL_PORTS = 10'000;

struct Figures {
  double open_ms = 0;
  double commit_ms = 0;
  double peak_mb = 0;
};

Figures measure(Case which, std::int64_t ports) {
  alarm(CHILD_SECONDS);
  Figures out;
  const int n = static_cast<int>(ports);
  const std::string file = bench_sample::pins_on_a_block_document(n, 3 * n + 1, true);
  malloc_trim(0);
  bench_sample::reset_peak();
  editor::session::Scene scene = bench_sample::opened(file, out.open_ms);
  scene.scopes = editor::BlockPath({doc::BlockId{1}});
  std::vector<doc::PinId> pins;
  std::vector<editor::shape::ShapeId> shapes;
  for (int k = 1; k <= n; ++k) {
    pins.push_back(doc::PinId{static_cast<std::uint32_t>(k)});
    shapes.push_back(editor::shape::ShapeId::port(pins.back()));
  }
  scene.drawing();  // the index and the wires brought up to the document, untimed

  const auto start = bench_sample::Clock::now();
  const auto committed = scene.commit([&](editor::widget::Drawing& d) {
    switch (which) {
      case FlipEach:
        for (const editor::shape::ShapeId id : shapes) d.flip_shape_pins(id);
        break;
      case FlipBatch:
        d.flip_shape_pins(shapes);
        break;
      case CycleEach:
        for (const doc::PinId id : pins) d.cycle_pin_kind(id);
        break;
      case CycleBatch:
        d.cycle_pin_kind(pins);
        break;
    }
  });
  out.commit_ms = bench_sample::ms_since(start);
  QUERNEL_ASSERT(committed.has_value() && scene.last_ops.size() >= pins.size(), "every port's edit commits");
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

struct Measured {
  std::int64_t ports = 0;
  Figures figures;
};

void BM_PinEdits(benchmark::State& state) {
  static std::array<Measured, 4> previous{};
  const auto which = static_cast<Case>(state.range(0));
  const std::int64_t ports = state.range(1);
  Figures figures;
  bool ran = true;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(which, ports); });
    if (measured) {
      figures = *measured;
    } else {
      ran = false;
      state.SkipWithError("the measuring child failed or ran out of time");
    }
    state.SetIterationTime(figures.commit_ms / 1000.0);
  }
  state.counters["open_ms"] = figures.open_ms;
  state.counters["commit_ms"] = figures.commit_ms;
  state.counters["peak_MB"] = figures.peak_mb;

  Measured& half = previous[static_cast<std::size_t>(which)];
  const bool doubled = half.ports * 2 == ports;
  bool met = ran && (!doubled || figures.commit_ms < 20 || figures.commit_ms <= DOUBLING_GOAL * half.figures.commit_ms);
  std::string goal = "goal: each doubling <= 2.5x";
  if (ports == GOAL_PORTS) {
    goal += ", commit_ms < 1000";
    met = met && figures.commit_ms < GOAL_MS;
  }
  half = {ran ? ports : 0, figures};
  static constexpr std::array<const char*, 4> NAMES = {"a call per port flips it", "one call flips every port",
                                                       "a call per port cycles its kind",
                                                       "one call cycles every port's kind"};
  state.SetLabel(std::string(NAMES[static_cast<std::size_t>(which)]) + "; " + goal + ": " + (met ? "met" : "MISSED"));
}
BENCHMARK(BM_PinEdits)
    ->ArgNames({"case", "ports"})
    ->ArgsProduct({{FlipEach, FlipBatch, CycleEach, CycleBatch}, {2'500, 5'000, 10'000, 20'000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
