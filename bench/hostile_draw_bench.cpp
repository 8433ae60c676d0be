// Drawing hand-made hostile documents, whose shapes crowd where a sweep or a
// lookup meets them all at once. Each document is opened as a host opens it
// (read, lowered into a session), its first frame drawn as a host draws it
// (text extents refreshed, the scene recorded), and one point hit-tested,
// in a child process of its own so that no other benchmark's heap counts:
//   - one wire of 10^6 corners (a zigzag down one column);
//   - 10^5 pins on one block, one per row;
//   - 10^5 ports of the root scope stacked in one column, none overlapping;
//   - 10^5 equal blocks on one spot, every pair overlapping.
// Reported: the file's size, the open, the first draw and the hit test in
// ms, and the resident peak of the draw alone.
// Goal for every shape: the first draw and the hit test each under 1 s
// (before their fixes: 328 s, a 6 s hit, 13.8 s and about 35 s); the
// wire's first draw under 0.7 s on a quiet machine (1.16 s once at load 7).
#include <malloc.h>

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "editor/widget/hit/hit_resolve.h"
#include "first_frame.h"
#include "hostile_documents.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

enum Shape : int64_t { LongWire, PinsOnABlock, PortColumn, StackedBlocks };

constexpr int CORNERS = 1'000'000;
constexpr int MANY = 100'000;

std::string document_text(Shape shape) {
  if (shape == LongWire) return bench_sample::long_wire_document(CORNERS);
  if (shape == PinsOnABlock) return bench_sample::pins_on_a_block_document(MANY);
  std::string out = "{\"version\":3,";
  const auto list = [&](int count, auto&& entry) { bench_sample::append_list(out, count, entry); };
  switch (shape) {
    case LongWire:
    case PinsOnABlock:
      break;
    case PortColumn:
      out += R"("pins":{)";
      list(MANY, [&](int k) {
        out += "\"p" + std::to_string(k) + R"(":{"name":"n","rect":{"top_left":{"x":0,"y":)" + std::to_string(k * 3) +
               R"(},"size":{"w":3,"h":2}}})";
      });
      out += "}}";
      break;
    case StackedBlocks:
      out += R"("blocks":{)";
      list(MANY, [&](int k) {
        out += "\"b" + std::to_string(k) + R"(":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":4}}})";
      });
      out += "}}";
      break;
  }
  return out;
}

// A point in the crowd: on the wire's column, on the block holding the pins,
// among the ports, on the stack.
geom::Pos2 point_in(Shape shape) {
  switch (shape) {
    case LongWire: return {300, 1500};
    case PinsOnABlock: return {40, 70};
    case PortColumn: return {20, 3000};
    case StackedBlocks: return {60, 70};
  }
  return {};
}

struct Figures {
  double file_mb = 0;
  double open_ms = 0;
  double draw_ms = 0;
  double hit_ms = 0;
  double draw_peak_mb = 0;
};

Figures measure(Shape shape) {
  Figures out;
  const std::string file = document_text(shape);
  out.file_mb = static_cast<double>(file.size()) / 1e6;

  editor::session::Scene scene = bench_sample::opened(file, out.open_ms);
  bench_sample::FirstFrame frame(scene, [] {
    malloc_trim(0);
    bench_sample::reset_peak();
  });
  out.draw_ms = frame.ms;
  out.draw_peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;

  const auto start = bench_sample::Clock::now();
  benchmark::DoNotOptimize(editor::widget::resolve_at_pos(frame.view, point_in(shape), frame.ctx));
  out.hit_ms = bench_sample::ms_since(start);
  return out;
}

constexpr double GOAL_MS = 1000;
constexpr double WIRE_DRAW_GOAL_MS = 700;

void BM_HostileFirstDraw(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  Figures figures;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(shape); });
    if (measured) figures = *measured;
    else state.SkipWithError("the measuring child failed");
    state.SetIterationTime(figures.draw_ms / 1000.0);
  }
  state.counters["file_MB"] = figures.file_mb;
  state.counters["open_ms"] = figures.open_ms;
  state.counters["draw_ms"] = figures.draw_ms;
  state.counters["hit_ms"] = figures.hit_ms;
  state.counters["draw_peak_MB"] = figures.draw_peak_mb;
  const char* names[] = {"one wire of 10^6 corners", "10^5 pins on one block", "10^5 ports in one column",
                         "10^5 equal blocks on one spot"};
  const double draw_goal = shape == LongWire ? WIRE_DRAW_GOAL_MS : GOAL_MS;
  const bool met = figures.draw_ms < draw_goal && figures.hit_ms < GOAL_MS;
  const std::string goal = shape == LongWire ? "draw_ms < 700 (quiet machine), hit_ms < 1000" : "draw_ms and hit_ms < 1000";
  state.SetLabel(std::string(names[shape]) + "; goal: " + goal + ": " + (met ? "met" : "MISSED"));
}
BENCHMARK(BM_HostileFirstDraw)
    ->ArgName("shape")
    ->Arg(LongWire)
    ->Arg(PinsOnABlock)
    ->Arg(PortColumn)
    ->Arg(StackedBlocks)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
