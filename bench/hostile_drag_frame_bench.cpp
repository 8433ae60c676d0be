// Drag frames drawn as a host pays for them, against the whole draws of the
// same scope. Each document is opened as a host opens it, its first frame
// drawn and its list let go as painted; then, on the same shaper, three
// later whole draws (a drawing, its text extents refreshed, the scene
// recorded) and three drag frames of one shape by one, two and three cells
// (a drawing, `suppose_drag`, `draw_drag_frame` into a fresh recording), in
// a child process of its own so that no other benchmark's heap counts (its
// allocator as it starts, untuned, as a plain host has it):
//   - 25,000 and 10^5 text boxes at the root, each of its own text, one of
//     them dragged;
//   - 10^5 West pins on one block 300,001 cells high, the block dragged;
//   - 10^4 and 10^5 blocks at the root, each with an icon, no wire, one of
//     them dragged.
// Reported: the file's size, the open, the first draw, the slowest later
// draw, the first and the slowest drag frame in ms, the drag frame over the
// later draw, the resident peak after the later draws (`draw_peak_MB`) and
// after the drag frames (`peak_MB`, the whole run's). With the icons, also
// the floor the frame stands on: its three ops a block written into a
// list and let go, with nothing drawn (`list_ms`, the fastest of five),
// that floor's growth (`list_x10`), and the growth of the frame above it
// (`above_list_x10`, the frame less the floor). The floor grows far more
// than 10x: at 10^5 the list (31 MB) no longer stays in the caches between
// its writing and its freeing.
// Goals: with the text boxes, every drag frame at most 1.5x the slowest
// later draw (before: 5 to 7 times, the frame's list grown op by op and its
// texts looked up outside a pass); with the pins, every drag frame under
// 0.7 s on a quiet machine; with the icons, every drag frame at most 1.5x
// the slowest later draw, growing at most 11x from 10^4 to 10^5, and the
// peak at most 1.2x the draws' (before: 4.6 and 20x the draw, 9.3x growth,
// a router built over every block of a scope with no wire to lay).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/huge_pages.h"
#include "editor/session/drag_frame.h"
#include "editor/shape/shape_id.h"
#include "first_frame.h"
#include "geom/grid.h"
#include "hostile_documents.h"
#include "measuring_child.h"
#include "paint/draw_op.h"

namespace {

using namespace quernel;

enum Shape : int64_t { TextBoxes, PinsOnABlock, BlockIcons };

constexpr int FRAMES = 3;
constexpr int PINS = 100'000;
constexpr int PINS_BLOCK_HEIGHT = 300'001;
constexpr double FRAME_OVER_DRAW_GOAL = 1.5;
constexpr double ICONS_GROWTH_GOAL = 11;
constexpr double ICONS_PEAK_GOAL = 1.2;
constexpr double PINS_FRAME_GOAL_MS = 700;
constexpr int LIST_FLOOR_RUNS = 5;
// A child still running after this long is stopped and the case reported
// as failed.
constexpr unsigned CHILD_SECONDS = 300;

std::string document(Shape shape, int n) {
  if (shape == PinsOnABlock) return bench_sample::pins_on_a_block_document(PINS, PINS_BLOCK_HEIGHT);
  if (shape == BlockIcons) return bench_sample::icons_document(n);
  std::string out = R"({"version":3,"texts":{)";
  bench_sample::append_list(out, n, [&](int k) {
    out += "\"t" + std::to_string(k) + R"(":{"text":"note )" + std::to_string(k) + R"(","pos":{"x":)" +
           std::to_string(k % 300 * 12) + R"(,"y":)" + std::to_string(k / 300 * 4) + "}}";
  });
  out += "}}";
  return out;
}

// The shape dragged: a text box amid the others, or the block.
editor::shape::ShapeId dragged(Shape shape, int n) {
  if (shape == PinsOnABlock) return editor::shape::ShapeId::rect(doc::BlockId{1});
  if (shape == BlockIcons) return editor::shape::ShapeId::rect(doc::BlockId{static_cast<uint32_t>(n / 2)});
  return editor::shape::ShapeId::text(doc::TextId{static_cast<uint32_t>(n / 2)});
}

// One drag frame as a host makes it, the shape `cells` cells right and
// down; the ms it took.
double drag_frame_ms(editor::session::Scene& scene, const bench_sample::FirstFrame& first,
                     editor::shape::ShapeId shape, int cells) {
  const auto start = bench_sample::Clock::now();
  {
    editor::widget::Drawing view = scene.drawing();
    const float by = geom::grid::cells_to_px(cells);
    const editor::widget::Move moves[] = {{shape, {by, by}}};
    (void)view.suppose_drag(moves);
    paint::Recording<text::Shaper> recording{first.shaper, first.theme.palette};
    const editor::render::DrawContext<paint::Recording<text::Shaper>> ctx{first.theme, recording, 1.0f};
    editor::session::draw_drag_frame(view, moves, ctx);
    benchmark::DoNotOptimize(recording.ops().data());
  }
  return bench_sample::ms_since(start);
}

// The fastest of five lists of the ops the icons' frame records, a frame
// and a title a block and then a picture a block, each written into room
// made beforehand (as a recording's is, in huge pages where it spans them)
// and let go: the floor under that frame, what its list alone costs
// whatever draws it.
double list_floor_ms(int blocks, const paint::Theme& theme) {
  const paint::Picture picture{paint::PictureFormat::Svg, std::make_shared<const std::vector<std::uint8_t>>(
                                                               bench_sample::ICON_SVG.begin(), bench_sample::ICON_SVG.end())};
  const paint::FontSpec font = theme.fonts[paint::FONT_TITLE];
  const auto n = static_cast<std::size_t>(blocks);
  std::vector<paint::DrawOp> ops;
  ops.reserve(3 * n);
  base::ask_huge_pages(ops.data(), ops.capacity() * sizeof(paint::DrawOp));
  // Where each op stands does not change what writing it costs.
  const auto box = [](std::size_t k, float w, float h) {
    const float x = static_cast<float>(k);
    return geom::Rect{{x, x}, {x + w, x + h}};
  };
  double best = 0;
  for (int i = 0; i < LIST_FLOOR_RUNS; ++i) {
    const auto start = bench_sample::Clock::now();
    for (std::size_t k = 0; k < n; ++k) {
      ops.emplace_back(paint::RectOp{box(k, 120.0f, 60.0f), 1.0f, 0xFF808080u});
      ops.emplace_back(paint::WrappedTextOp{font, std::string(), box(k, 0.0f, 15.0f), 0xFFFFFFFFu, {},
                                            std::numeric_limits<float>::infinity()});
    }
    for (std::size_t k = 0; k < n; ++k) ops.emplace_back(paint::ImageOp{picture, box(k, 30.0f, 30.0f)});
    benchmark::DoNotOptimize(ops.data());
    ops.clear();
    const double ms = bench_sample::ms_since(start);
    best = i == 0 ? ms : std::min(best, ms);
  }
  return best;
}

struct Figures {
  double file_mb = 0;
  double open_ms = 0;
  double first_ms = 0;
  double later_ms = 0;       // the slowest later draw
  double first_frame_ms = 0;  // the first drag frame
  double frame_ms = 0;       // the slowest drag frame
  double draw_peak_mb = 0;   // after the later draws
  double peak_mb = 0;
  double list_ms = 0;        // with the icons: the list's floor
};

Figures measure(Shape shape, int n) {
  alarm(CHILD_SECONDS);
  bench_sample::HostDraws draws(document(shape, n), FRAMES);
  Figures out{draws.file_mb, draws.open_ms, draws.first.ms, draws.later_ms};
  out.draw_peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  const editor::shape::ShapeId moved = dragged(shape, n);
  for (int i = 1; i <= FRAMES; ++i) {
    const double ms = drag_frame_ms(draws.scene, draws.first, moved, i);
    if (i == 1) out.first_frame_ms = ms;
    out.frame_ms = std::max(out.frame_ms, ms);
  }
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  if (shape == BlockIcons) out.list_ms = list_floor_ms(n, draws.first.theme);
  return out;
}

// The icons' frame and list floor at 10^4, for the growth (the cases run in
// the order registered).
double icons_smaller_ms = 0;
double icons_smaller_list_ms = 0;

void BM_HostileDragFrame(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto n = static_cast<int>(state.range(1));
  const Figures figures = bench_sample::figures_in_child(
      state, [&] { return measure(shape, n); }, [](const Figures& f) { return f.frame_ms; });
  const double frame_x_draw = figures.frame_ms / figures.later_ms;
  state.counters["file_MB"] = figures.file_mb;
  state.counters["open_ms"] = figures.open_ms;
  state.counters["first_ms"] = figures.first_ms;
  state.counters["later_ms"] = figures.later_ms;
  state.counters["first_frame_ms"] = figures.first_frame_ms;
  state.counters["frame_ms"] = figures.frame_ms;
  state.counters["frame_x_later"] = frame_x_draw;
  state.counters["draw_peak_MB"] = figures.draw_peak_mb;
  state.counters["peak_MB"] = figures.peak_mb;
  std::string label;
  bool met = false;
  if (shape == BlockIcons) {
    const double peak_x_draw = figures.peak_mb / figures.draw_peak_mb;
    state.counters["peak_x_draw"] = peak_x_draw;
    state.counters["list_ms"] = figures.list_ms;
    label = std::to_string(n) + " blocks with icons, no wire, one dragged; goal: frame_x_later <= 1.5, peak_x_draw <= 1.2";
    met = frame_x_draw <= FRAME_OVER_DRAW_GOAL && peak_x_draw <= ICONS_PEAK_GOAL;
    if (icons_smaller_ms > 0) {
      const double growth = figures.frame_ms / icons_smaller_ms;
      state.counters["frame_x10"] = growth;
      if (icons_smaller_list_ms > 0) {
        state.counters["list_x10"] = figures.list_ms / icons_smaller_list_ms;
        state.counters["above_list_x10"] =
            (figures.frame_ms - figures.list_ms) / (icons_smaller_ms - icons_smaller_list_ms);
      }
      label += ", frame_x10 <= 11";
      met = met && growth <= ICONS_GROWTH_GOAL;
    }
    icons_smaller_ms = figures.frame_ms;
    icons_smaller_list_ms = figures.list_ms;
  } else if (shape == TextBoxes) {
    label = std::to_string(n) + " text boxes, one dragged; goal: frame_x_later <= 1.5";
    met = frame_x_draw <= FRAME_OVER_DRAW_GOAL;
  } else {
    label = "10^5 pins on one block, the block dragged; goal: frame_ms < 700 (quiet machine)";
    met = figures.frame_ms < PINS_FRAME_GOAL_MS;
  }
  state.SetLabel(label + ": " + (met ? "met" : "MISSED"));
}
BENCHMARK(BM_HostileDragFrame)
    ->ArgNames({"shape", "n"})
    ->Args({TextBoxes, 25'000})
    ->Args({TextBoxes, 100'000})
    ->Args({PinsOnABlock, PINS})
    ->Args({BlockIcons, 10'000})
    ->Args({BlockIcons, 100'000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
