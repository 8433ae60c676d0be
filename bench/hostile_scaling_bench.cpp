// Drawing scopes whose one wire or one block carries many labels, and a
// scope of many blocks with icons, at two sizes a factor of four apart.
// Each document is opened as a host opens it, its first frame drawn as a
// host draws it and its list let go as painted, then five later frames on
// the same shaper, in a child process of its own so that no other
// benchmark's heap counts:
//   - one wire of a few corners carrying 2.5*10^5 and 10^6 route labels,
//     spread along it (some on its vertical legs, drawn turned);
//   - one block of 2,500 and 10^4 pins, each named and tagged;
//   - 2.5*10^4 and 10^5 blocks, each with an icon of one small picture;
//   - 2,500 and 10^4 blocks, each with an icon of one picture of 1 MiB
//     (its svg element first, then a long comment).
// Reported: the file's size, the open, the first draw, the slowest and the
// mean later draw in ms, the growth of the first and of the mean later draw
// from the smaller size (a mean, as a later draw of the smaller sizes takes
// a few ms, which one hiccup doubles), and the resident peak of the whole
// run, also over the file's size.
// Goals: the draws grow at most 5x for 4x the labels, pins or blocks;
// every draw of 10^6 route labels under 1 s, with a peak at most 10x the
// file (before: 1.2 to 1.6 s a draw, growing 4.3 to 5.6x, the peak 10.5 to
// 11x the file); every draw of 10^4 icons of the big picture under 100 ms.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "doc/asset.h"
#include "doc/hash.h"
#include "doc/shared_bytes.h"
#include "first_frame.h"
#include "hostile_documents.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

enum Shape : int64_t { WireLabels, NamedPins, BlockIcons, BigIcons };

constexpr int LATER_FRAMES = 5;
constexpr double GROWTH_GOAL = 5.0;
constexpr double LABELS_DRAW_GOAL_MS = 1000;
constexpr double LABELS_PEAK_OVER_FILE_GOAL = 10;
constexpr double BIG_ICONS_DRAW_GOAL_MS = 100;
// A child still running after this long is stopped and the case reported
// as failed.
constexpr unsigned CHILD_SECONDS = 300;
constexpr std::size_t BIG_ICON_BYTES = std::size_t{1} << 20;

std::string icon_svg(Shape shape) {
  if (shape != BigIcons) return std::string(bench_sample::ICON_SVG);
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><!-- ";
  svg.append(BIG_ICON_BYTES - svg.size() - 10, 'x');
  return svg + " --></svg>";
}

std::string document(Shape shape, int n) {
  std::string out = "{\"version\":3,";
  const auto list = [&](auto&& entry) { bench_sample::append_list(out, n, entry); };
  switch (shape) {
    case WireLabels:
      // From b1's East pin right, down 30 cells, right, up again to b2's
      // West pin: about 1,200 px long, half of it on vertical legs.
      out += bench_sample::TWO_BLOCKS;
      out += R"("pins":{"p1":{"owner":"b1","name":"a","slot":{"side":"East"},"dir":"Output"},)"
             R"("p2":{"owner":"b2","name":"b"}},"routes":{"r1":{"from":"p1","to":"p2","name":"bus",)"
             R"("waypoints":[{"pos":{"x":20,"y":6}},{"pos":{"x":20,"y":36}},{"pos":{"x":30,"y":36}},)"
             R"({"pos":{"x":30,"y":6}}]}},"route_labels":{)";
      list([&](int k) {
        out += "\"x" + std::to_string(k) + R"(":{"owner":"r1","pos":)" + bench_sample::frac(k * 7919LL % 1200) + "}";
      });
      out += "}}";
      break;
    case NamedPins:
      out += R"("blocks":{"b1":{"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":)" + std::to_string(3 * n + 1) +
             R"(}}}},"pins":{)";
      list([&](int k) {
        const std::string id = std::to_string(k);
        out += "\"p" + id + R"(":{"owner":"b1","name":"pin )" + id + R"(","tag":"tag )" + id +
               R"(","slot":{"side":")" + (k % 2 == 0 ? "East" : "West") + R"(","offset":)" + std::to_string(k / 2) +
               "}}";
      });
      out += "}}";
      break;
    case BlockIcons:
    case BigIcons:
      return bench_sample::icons_document(n, icon_svg(shape));
  }
  return out;
}

struct Figures {
  double file_mb = 0;
  double open_ms = 0;
  double first_ms = 0;
  double later_ms = 0;       // the slowest later frame
  double later_mean_ms = 0;  // their mean
  double peak_mb = 0;
};

Figures measure(Shape shape, int n) {
  alarm(CHILD_SECONDS);
  const bench_sample::HostDraws draws(document(shape, n), LATER_FRAMES);
  Figures out{draws.file_mb, draws.open_ms, draws.first.ms, draws.later_ms, draws.later_mean_ms};
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

// The figures of the smaller size of the same shape: the growth goals
// compare with them (the cases run in the order registered).
Figures before[4];

void BM_HostileScaling(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  const Figures figures = bench_sample::figures_in_child(
      state, [&] { return measure(shape, n); }, [](const Figures& f) { return std::max(f.first_ms, f.later_ms); });
  const Figures& smaller = before[shape];
  const bool grown = smaller.first_ms > 0;
  const double first_growth = grown ? figures.first_ms / smaller.first_ms : 0;
  const double later_growth = grown ? figures.later_mean_ms / smaller.later_mean_ms : 0;
  const double peak_x_file = figures.peak_mb * 1.048576 / figures.file_mb;
  state.counters["file_MB"] = figures.file_mb;
  state.counters["open_ms"] = figures.open_ms;
  state.counters["first_ms"] = figures.first_ms;
  state.counters["later_ms"] = figures.later_ms;
  state.counters["later_mean_ms"] = figures.later_mean_ms;
  if (grown) {
    state.counters["first_x4"] = first_growth;
    state.counters["later_x4"] = later_growth;
  }
  state.counters["peak_MB"] = figures.peak_mb;
  state.counters["peak_x_file"] = peak_x_file;

  const char* names[] = {" route labels on one wire", " named and tagged pins on one block",
                         " blocks with icons", " blocks with icons of one picture of 1 MiB"};
  std::string label = std::to_string(n) + names[shape];
  if (!grown) {
    label += "; the smaller size, for the growth";
  } else {
    bool met = first_growth <= GROWTH_GOAL && later_growth <= GROWTH_GOAL;
    label += "; goal: first_x4 and later_x4 <= 5";
    if (shape == WireLabels) {
      label += ", first_ms and later_ms < 1000, peak_x_file <= 10";
      met = met && figures.first_ms < LABELS_DRAW_GOAL_MS && figures.later_ms < LABELS_DRAW_GOAL_MS &&
            peak_x_file <= LABELS_PEAK_OVER_FILE_GOAL;
    }
    if (shape == BigIcons) {
      label += ", first_ms and later_ms < 100";
      met = met && figures.first_ms < BIG_ICONS_DRAW_GOAL_MS && figures.later_ms < BIG_ICONS_DRAW_GOAL_MS;
    }
    label += met ? ": met" : ": MISSED";
  }
  state.SetLabel(label);
  before[shape] = figures;
}
BENCHMARK(BM_HostileScaling)
    ->ArgNames({"shape", "n"})
    ->Args({WireLabels, 250'000})
    ->Args({WireLabels, 1'000'000})
    ->Args({NamedPins, 2'500})
    ->Args({NamedPins, 10'000})
    ->Args({BlockIcons, 25'000})
    ->Args({BlockIcons, 100'000})
    ->Args({BigIcons, 2'500})
    ->Args({BigIcons, 10'000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
