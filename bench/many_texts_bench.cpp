// Drawing a scope that holds many distinct texts, frame after frame. One
// shaper serves every frame, as a host keeps one: a frame after the first
// should find every text it lays out already laid out, however many texts
// the scope holds. Three shapes, each at several sizes:
//   - n text boxes at the root, each of its own text ("note 1", "note 2", ..);
//   - n titled areas at the root, each of its own title;
//   - n titled blocks at the root with ten pins each (five a side, names
//     shared between blocks), the shape of a big paste.
// In a child process of its own, so that no other benchmark's heap counts,
// the file is opened as a host opens it, its first frame drawn as a host
// draws it (text extents refreshed, the scene recorded) and its list let go
// as painted, then three later frames on the same shaper.
//
// Reported: the open, the first frame and the slowest later frame in ms,
// the later frame over the first, its growth from the size before, and the
// resident peak of the whole run.
// Goals: at 25,000 and 10^5 text boxes each later frame costs at most a
// quarter of the first (a later frame shapes nothing); from 4,000 to 5,000
// text boxes the later frame grows at most 1.5x, from 2,500 to 5,000 areas
// at most 2.5x (before: every text shaped again on every frame past 4,096
// texts). The blocks have no goal of their own: what a later frame of them
// costs is recording the pins, not laying out text.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "first_frame.h"
#include "hostile_documents.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

enum Shape : int64_t { TextBoxes, Areas, PinnedBlocks };

constexpr int LATER_FRAMES = 3;
constexpr int PINS_A_SIDE = 5;
// A child still running after this long is stopped and the case reported
// as failed.
constexpr unsigned CHILD_SECONDS = 300;

std::string grid_point(int x, int y) {
  return R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
}

std::string document(Shape shape, int n) {
  std::string out = "{\"version\":3,";
  const auto list = [&](auto&& entry) { bench_sample::append_list(out, n, entry); };
  switch (shape) {
    case TextBoxes:
      out += R"("texts":{)";
      list([&](int k) {
        out += "\"t" + std::to_string(k) + R"(":{"text":"note )" + std::to_string(k) + R"(","pos":)" +
               grid_point(k % 300 * 12, k / 300 * 4) + "}";
      });
      out += "}}";
      break;
    case Areas:
      out += R"("areas":{)";
      list([&](int k) {
        out += "\"a" + std::to_string(k) + R"(":{"rect":{"top_left":)" + grid_point(k % 300 * 12, k / 300 * 5) +
               R"(,"size":{"w":10,"h":3}},"title":{"name":"area )" + std::to_string(k) + "\"}}";
      });
      out += "}}";
      break;
    case PinnedBlocks: {
      out += R"("blocks":{)";
      list([&](int k) {
        out += "\"b" + std::to_string(k) + R"(":{"rect":{"top_left":)" + grid_point(k % 300 * 12, k / 300 * 20) +
               R"(,"size":{"w":8,"h":16}},"title":{"name":"block )" + std::to_string(k) + "\"}}";
      });
      out += R"(},"pins":{)";
      int pin = 0;
      for (int k = 1; k <= n; ++k) {
        for (int side = 0; side < 2; ++side) {
          for (int slot = 0; slot < PINS_A_SIDE; ++slot) {
            if (pin > 0) out += ',';
            out += "\"p" + std::to_string(++pin) + R"(":{"owner":"b)" + std::to_string(k) + R"(","name":")" +
                   (side == 0 ? "in " : "out ") + std::to_string(slot) + R"(","slot":{"side":")" +
                   (side == 0 ? "West" : "East") + R"(","offset":)" + std::to_string(slot) + "}}";
          }
        }
      }
      out += "}}";
      break;
    }
  }
  return out;
}

struct Figures {
  double open_ms = 0;
  double first_ms = 0;
  double later_ms = 0;  // the slowest later frame
  double peak_mb = 0;
};

Figures measure(Shape shape, int n) {
  alarm(CHILD_SECONDS);
  Figures out;
  const std::string file = document(shape, n);
  editor::session::Scene scene = bench_sample::opened(file, out.open_ms);
  bench_sample::FirstFrame first(scene, [] {});
  out.first_ms = first.ms;
  first.painted();
  bench_sample::keep_freed_memory();
  for (int i = 0; i < LATER_FRAMES; ++i)
    out.later_ms = std::max(out.later_ms, bench_sample::later_frame_ms(scene, first));
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

// The later frame of the size before, of the same shape: the growth goals
// compare with it (the cases run in the order registered).
double later_before[3] = {0, 0, 0};

void BM_ManyTexts(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  Figures figures;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(shape, n); });
    if (measured) figures = *measured;
    else state.SkipWithError("the measuring child failed or ran out of time");
    state.SetIterationTime(figures.later_ms / 1000.0);
  }
  const double later_x_first = figures.later_ms / figures.first_ms;
  const double growth = later_before[shape] > 0 ? figures.later_ms / later_before[shape] : 0;
  state.counters["open_ms"] = figures.open_ms;
  state.counters["first_ms"] = figures.first_ms;
  state.counters["later_ms"] = figures.later_ms;
  state.counters["later_x_first"] = later_x_first;
  if (growth > 0) state.counters["later_x_size_before"] = growth;
  state.counters["peak_MB"] = figures.peak_mb;

  const char* names[] = {" text boxes", " titled areas", " blocks of ten pins"};
  std::string label = std::to_string(n) + names[shape] + "; goal: ";
  std::optional<bool> met;
  if (shape == TextBoxes && n >= 25'000) {
    label += "later_x_first <= 0.25";
    met = later_x_first <= 0.25;
  } else if (shape == TextBoxes && n == 5'000) {
    label += "later_x_size_before <= 1.5 (from 4,000)";
    met = growth <= 1.5;
  } else if (shape == Areas && n == 5'000) {
    label += "later_x_size_before <= 2.5 (from 2,500)";
    met = growth <= 2.5;
  } else {
    label += "none of its own";
  }
  if (met) label += *met ? ": met" : ": MISSED";
  state.SetLabel(label);
  later_before[shape] = figures.later_ms;
}
BENCHMARK(BM_ManyTexts)
    ->ArgNames({"shape", "n"})
    ->Args({TextBoxes, 4'000})
    ->Args({TextBoxes, 5'000})
    ->Args({TextBoxes, 25'000})
    ->Args({TextBoxes, 100'000})
    ->Args({Areas, 2'500})
    ->Args({Areas, 5'000})
    ->Args({Areas, 25'000})
    ->Args({PinnedBlocks, 10'000})
    ->Args({PinnedBlocks, 100'000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
