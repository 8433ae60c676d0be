// Dragging a block of a hand-made hostile document, whose one block or one
// wire holds what a drag frame or its commit may meet once per pin or
// corner. Each document is opened as a host opens it, its first frame
// drawn, one drag frame of block b1 previewed (two cells right, one down)
// on that drawing, the same move committed, and the frame after the commit
// drawn, in a child process of its own so that no other benchmark's heap
// counts:
//   - 10^5 West pins on one block 300,001 cells high, no wire;
//   - one wire of 5*10^4 to 10^6 corners (a zigzag down one column) from
//     the dragged block to the other. Each corner's row crosses every
//     column of the two blocks' moats: the lattice holds about 12 nodes a
//     corner, built whole and searched leg by leg up to its node budget
//     (near 3.3*10^5 corners); past it every leg takes its L fallback, so
//     4*10^5 costs less than 2*10^5;
//   - 5*10^4 and 10^5 pins on one block, every port dragged together from
//     inside the block (the commit asks where each moved pin stands on the
//     block's edge outside, which once built the block's whole shape per
//     pin), then every pin nudged by a slot from the root (whether the group
//     fits once walked the block per pin).
// Reported: the file's size, the open, the first draw, the drag frame, the
// commit and the draw after it in ms (and the nudge's commit), the resident
// peak of the first draw and of the whole run.
// Goals: the drag frame and the commit each under 1 s for the pins and
// under 2 s for the wire of 10^6 corners, whose first draw is under 1 s
// (before their fixes: a 39 s frame; a frame that did not end in 150 s and
// a 2.5 s first draw); the first draw of the wire of 2*10^5 corners under
// 1 s with a peak under 300 MB, growing at most 2.5x a doubling from
// 5*10^4 (before: 1.4 s and 385 MB, the searches' scratch cleared for the
// whole lattice and the lattice faulted in 4 KB at a time); the drag
// frame of every port and the commits of every port moved and every pin
// nudged each under 1 s at 10^5, growing at most 2.5x from 5*10^4
// (before: pins x pins; the frame looked up each port's supposed place in
// the list of all of them).
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/path.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "first_frame.h"
#include "geom/grid.h"
#include "hostile_documents.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

enum Shape : int64_t { PinsOnABlock, LongWire, PortsMovedInside };

constexpr int PINS = 100'000;
constexpr int PINS_BLOCK_HEIGHT = 300'001;

// A child still running after this long is stopped, and the case reported
// as failed: a hang shows as such rather than holding the run.
constexpr unsigned CHILD_SECONDS = 150;

struct Figures {
  double file_mb = 0;
  double open_ms = 0;
  double draw_ms = 0;
  double frame_ms = 0;
  double commit_ms = 0;
  double draw_after_ms = 0;
  // The ports' case: every pin then nudged one slot down from the root.
  double nudge_ms = 0;
  double draw_peak_mb = 0;
  double peak_mb = 0;
};

std::string document(Shape shape, int size) {
  switch (shape) {
    case PinsOnABlock:
      return bench_sample::pins_on_a_block_document(PINS, PINS_BLOCK_HEIGHT);
    case LongWire:
      return bench_sample::long_wire_document(size);
    case PortsMovedInside:
      return bench_sample::pins_on_a_block_document(size, 3 * size + 1, true);
  }
  return {};
}

// What the drag and the commit move: block b1 from the root, or every port
// from inside b1.
std::vector<editor::shape::ShapeId> dragged(Shape shape, int size, editor::session::Scene& scene) {
  if (shape != PortsMovedInside) return {editor::shape::ShapeId::rect(doc::BlockId{1})};
  scene.scopes = editor::BlockPath({doc::BlockId{1}});
  std::vector<editor::shape::ShapeId> out;
  for (int k = 1; k <= size; ++k) out.push_back(editor::shape::ShapeId::port(doc::PinId{static_cast<uint32_t>(k)}));
  return out;
}

Figures measure(Shape shape, int size) {
  alarm(CHILD_SECONDS);
  Figures out;
  const std::string file = document(shape, size);
  out.file_mb = static_cast<double>(file.size()) / 1e6;

  editor::session::Scene scene = bench_sample::opened(file, out.open_ms);
  const std::vector<editor::shape::ShapeId> moved = dragged(shape, size, scene);
  const geom::Vec2 by{geom::grid::cells_to_px(2), geom::grid::cells_to_px(1)};
  {
    bench_sample::FirstFrame frame(scene, [] {
      malloc_trim(0);
      bench_sample::reset_peak();
    });
    out.draw_ms = frame.ms;
    out.draw_peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;

    std::vector<editor::widget::Move> drag;
    for (const editor::shape::ShapeId id : moved) drag.push_back({id, by});
    const auto start = bench_sample::Clock::now();
    (void)frame.view.suppose_drag(drag);
    out.frame_ms = bench_sample::ms_since(start);
  }

  const auto start = bench_sample::Clock::now();
  const auto committed = scene.commit([&](editor::widget::Drawing& d) { d.move_shapes(moved, by); });
  out.commit_ms = bench_sample::ms_since(start);
  QUERNEL_ASSERT(committed.has_value(), "the benchmark's move commits");

  const bench_sample::FirstFrame after(scene, [] {});
  out.draw_after_ms = after.ms;
  if (shape == PortsMovedInside) {
    scene.scopes = {};
    std::vector<doc::PinId> pins;
    for (const editor::shape::ShapeId id : moved) pins.push_back(*id.port());
    const auto nudge = bench_sample::Clock::now();
    const auto nudged = scene.commit([&](editor::widget::Drawing& d) { d.nudge_pins(pins, 1); });
    out.nudge_ms = bench_sample::ms_since(nudge);
    QUERNEL_ASSERT(nudged.has_value(), "the benchmark's nudge commits");
  }
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

void BM_HostileDrag(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const auto size = static_cast<int>(state.range(1));
  Figures figures;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(shape, size); });
    if (measured) figures = *measured;
    else state.SkipWithError("the measuring child failed or ran out of time");
    state.SetIterationTime(figures.frame_ms / 1000.0);
  }
  state.counters["file_MB"] = figures.file_mb;
  state.counters["open_ms"] = figures.open_ms;
  state.counters["draw_ms"] = figures.draw_ms;
  state.counters["frame_ms"] = figures.frame_ms;
  state.counters["commit_ms"] = figures.commit_ms;
  state.counters["draw_after_ms"] = figures.draw_after_ms;
  if (shape == PortsMovedInside) state.counters["nudge_ms"] = figures.nudge_ms;
  state.counters["draw_peak_MB"] = figures.draw_peak_mb;
  state.counters["peak_MB"] = figures.peak_mb;
  std::string label;
  bool met = false;
  if (shape == PinsOnABlock) {
    label = "10^5 pins on one block; goal: frame_ms and commit_ms < 1000";
    met = figures.frame_ms < 1000 && figures.commit_ms < 1000;
  } else if (shape == PortsMovedInside) {
    label = std::to_string(size) + " ports moved from inside their block, then nudged; goal: frame_ms, commit_ms " +
            "and nudge_ms < 1000 at 10^5, at most 2.5x from 5*10^4";
    met = size < 100'000 || (figures.frame_ms < 1000 && figures.commit_ms < 1000 && figures.nudge_ms < 1000);
  } else if (size >= 1'000'000) {
    label = "one wire of 10^6 corners; goal: frame_ms and commit_ms < 2000, draw_ms < 1000";
    met = figures.frame_ms < 2000 && figures.commit_ms < 2000 && figures.draw_ms < 1000;
  } else if (size == 200'000) {
    label = "one wire of 2*10^5 corners, its whole lattice searched; goal: draw_ms < 1000 and draw_peak_MB < 300, "
            "at most 2.5x a doubling from 5*10^4";
    met = figures.draw_ms < 1000 && figures.draw_peak_mb < 300;
  } else {
    label = "one wire of " + std::to_string(size) + " corners" +
            (size > 200'000 ? ", past the node budget (L fallbacks)" : "") + " (for the scaling; no goal)";
    met = true;
  }
  state.SetLabel(label + ": " + (met ? "met" : "MISSED"));
}
BENCHMARK(BM_HostileDrag)
    ->ArgNames({"shape", "size"})
    ->Args({PinsOnABlock, 0})
    ->Args({LongWire, 50'000})
    ->Args({LongWire, 100'000})
    ->Args({LongWire, 200'000})
    ->Args({LongWire, 400'000})
    ->Args({LongWire, 1'000'000})
    ->Args({PortsMovedInside, 50'000})
    ->Args({PortsMovedInside, 100'000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
