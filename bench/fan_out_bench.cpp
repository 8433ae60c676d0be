// A fan-out between two pins: b1 (p1 on its East side, an output) and b2
// (p2 on its West side), N wires p1 -> p2, none with corners. Each case runs
// in a child process of its own, so that no other case's heap counts:
//   - pasted: the clipboard envelope pasted with session::paste_text into an
//     empty session (the seal lays each wire), then the first draw;
//   - opened: the same records opened as a document file, the first draw,
//     one drag frame of b1 (the preview and the frame drawn), its commit
//     (move_shapes) and the draw after the commit.
// Reported: each step in ms, the resident peak of the whole case, and the
// crossings the drag frame and the draw after the commit draw (the wires
// laid again spread over the lattice and hop over each other: the hops are
// what is drawn beside the wires).
// Goal: every step grows at most linearly in N (each doubling of N costs at
// most 2.5x) and the draw after a paste of 20,000 wires takes under 1 s
// (before: the draw after the paste 0.17 / 1.55 / 8.7 / 38.4 s at 2,500 /
// 5,000 / 10,000 / 20,000 wires; the draw after the commit 18 s at 5,000).
#include <malloc.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/drag_frame.h"
#include "editor/shape/shape_id.h"
#include "first_frame.h"
#include "measuring_child.h"
#include "store/document_nonce.h"

namespace {

using namespace quernel;

enum Case : std::int64_t { Pasted, Opened };

// ,"blocks":..,"pins":..,"routes":.. with `n` wires, each list spelled as
// the file (an object keyed by id) or the envelope (an array of pairs).
std::string record_lists(std::int64_t n, bool envelope) {
  const std::string_view open = envelope ? "[" : "{";
  const std::string_view close = envelope ? "]" : "}";
  const auto entry = [&](std::string& out, std::string_view id, std::string_view record) {
    out += envelope ? "[\"" : "\"";
    out += id;
    out += envelope ? "\"," : "\":";
    out += record;
    if (envelope) out += ']';
  };
  std::string out = ",\"blocks\":";
  out += open;
  entry(out, "b1", R"({"rect":{"top_left":{"x":2,"y":4},"size":{"w":8,"h":4}}})");
  out += ',';
  entry(out, "b2", R"({"rect":{"top_left":{"x":40,"y":4},"size":{"w":8,"h":4}}})");
  out += close;
  out += ",\"pins\":";
  out += open;
  entry(out, "p1", R"({"owner":"b1","name":"a","slot":{"side":"East"},"dir":"Output"})");
  out += ',';
  entry(out, "p2", R"({"owner":"b2","name":"b"})");
  out += close;
  out += ",\"routes\":";
  out += open;
  for (std::int64_t k = 1; k <= n; ++k) {
    if (k > 1) out += ',';
    std::string id = "r";
    id += std::to_string(k);
    entry(out, id, R"({"from":"p1","to":"p2"})");
  }
  out += close;
  return out;
}

struct Figures {
  double open_ms = 0;  // the paste, or the open
  double draw_ms = 0;
  double drag_ms = 0;
  double commit_ms = 0;
  double redraw_ms = 0;
  double peak_mb = 0;
  double drag_hops = 0;  // the crossings the drag frame draws
  double hops = 0;       // the crossings the draw after the commit draws
};

// The crossings the presentation holds for the scene's wires.
double hops_of(const editor::session::Scene& scene) {
  std::size_t out = 0;
  for (const auto& [id, g] : scene.presentation.routes.geometry) out += g.crossings.size();
  return static_cast<double>(out);
}

Figures measure(Case which, std::int64_t n) {
  Figures out;
  const bool pasted = which == Pasted;
  const std::string text = pasted ? R"({"V2":{"snapshot":{"labels":[],"texts":[],"areas":[],"images":[],"assets":[])" +
                                        record_lists(n, true) + R"(},"origin":"Copy"}})"
                                  : "{\"version\":3" + record_lists(n, false) + "}";
  malloc_trim(0);
  bench_sample::reset_peak();
  editor::session::Scene scene;
  if (pasted) {
    const auto start = bench_sample::Clock::now();
    const auto done = editor::session::paste_text(scene, text, {2, 2}, store::DocumentNonce{1});
    QUERNEL_ASSERT(done.has_value() && !done->empty(), "the envelope pastes");
    out.open_ms = bench_sample::ms_since(start);
  } else {
    scene = bench_sample::opened(text, out.open_ms);
  }
  out.draw_ms = bench_sample::frame_ms(scene);
  if (!pasted) {
    const editor::shape::ShapeId b1 = editor::shape::ShapeId::rect(doc::BlockId{1});
    const geom::Vec2 delta{15.0f, 15.0f};
    {
      const paint::Theme theme = paint::Theme::stock();
      const text::Shaper shaper = *text::Shaper::create(0);
      paint::Recording<text::Shaper> recording{shaper, theme.palette};
      const editor::render::DrawContext<paint::Recording<text::Shaper>> ctx{theme, recording, 1.0f};
      const auto start = bench_sample::Clock::now();
      editor::widget::Drawing view = scene.drawing();
      const editor::widget::Move drag[] = {{b1, delta}};
      (void)view.suppose_drag(drag);
      editor::session::draw_drag_frame(view, drag, ctx);
      out.drag_ms = bench_sample::ms_since(start);
      benchmark::DoNotOptimize(recording.ops().data());
      out.drag_hops = hops_of(scene);
    }
    const auto start = bench_sample::Clock::now();
    const auto committed = scene.commit([&](editor::widget::Drawing& d) {
      const editor::shape::ShapeId moved[] = {b1};
      d.move_shapes(moved, delta);
    });
    QUERNEL_ASSERT(committed.has_value() && !scene.last_ops.empty(), "the drag commits");
    out.commit_ms = bench_sample::ms_since(start);
    out.redraw_ms = bench_sample::frame_ms(scene);
    out.hops = hops_of(scene);
  }
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

constexpr double DOUBLING_GOAL = 2.5;
constexpr double PASTE_DRAW_GOAL_MS = 1000;
constexpr std::array<std::int64_t, 3> SIZES = {5'000, 10'000, 20'000};

// The figures of each case at the size measured last in this run, for the
// doubling ratio.
struct Measured {
  std::int64_t wires = 0;
  Figures figures;
};
Measured& previous(Case which) {
  static std::array<Measured, 2> kept{};
  return kept[static_cast<std::size_t>(which)];
}

void BM_FanOut(benchmark::State& state) {
  const auto which = static_cast<Case>(state.range(0));
  const std::int64_t n = state.range(1);
  Figures figures;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(which, n); });
    if (measured) figures = *measured;
    else state.SkipWithError("the measuring child failed");
    state.SetIterationTime((figures.draw_ms + figures.drag_ms + figures.commit_ms + figures.redraw_ms) / 1000.0);
  }
  state.counters["open_ms"] = figures.open_ms;
  state.counters["draw_ms"] = figures.draw_ms;
  if (which == Opened) {
    state.counters["drag_ms"] = figures.drag_ms;
    state.counters["commit_ms"] = figures.commit_ms;
    state.counters["redraw_ms"] = figures.redraw_ms;
    state.counters["drag_hops"] = figures.drag_hops;
    state.counters["hops"] = figures.hops;
  }
  state.counters["peak_MB"] = figures.peak_mb;

  // Each step against the same step at half the wires, when this run
  // measured them (timer noise on the fast steps aside: a step under 20 ms
  // is never counted as missed).
  const bool doubled = previous(which).wires * 2 == n;
  const Figures& half = previous(which).figures;
  const auto grew_well = [&](double now, double before) {
    return !doubled || now < 20 || now <= DOUBLING_GOAL * before;
  };
  bool met = grew_well(figures.open_ms, half.open_ms) && grew_well(figures.draw_ms, half.draw_ms) &&
             grew_well(figures.drag_ms, half.drag_ms) && grew_well(figures.commit_ms, half.commit_ms) &&
             grew_well(figures.redraw_ms, half.redraw_ms);
  std::string goal = "goal: each doubling <= 2.5x";
  if (!doubled) goal += " (judged at twice the wires)";
  if (which == Pasted) {
    goal += ", draw_ms < 1000";
    met = met && figures.draw_ms < PASTE_DRAW_GOAL_MS;
  }
  previous(which) = {n, figures};
  state.SetLabel(std::string(which == Pasted ? "pasted, drawn" : "opened, drawn, dragged, committed, drawn") +
                 "; " + goal + ": " + (met ? "met" : "MISSED"));
}
BENCHMARK(BM_FanOut)
    ->ArgNames({"case", "wires"})
    ->ArgsProduct({{Pasted, Opened}, {SIZES.begin(), SIZES.end()}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
