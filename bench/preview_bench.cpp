// Drag-preview and route-tool frames on the 25 x 25 grid, as the named
// procedures time them (libs/editor/procedures), with what their lines do
// not show: where a drag-preview frame spends its time (building the
// router, the loop over the wires, the crossings), read off the solve's
// spans, and the route-tool frame against a bare build of the same lattice
// in the same iterations, and whole route-tool frames moving from head to
// head.
// Goals: a drag-preview frame under 4 ms (a quarter of a 60 Hz frame);
// the route-tool frame's `vs_build` within 1.3; a whole route-tool frame
// within a 60 Hz frame (16 ms).

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/edit/pin_slots.h"
#include "editor/path.h"
#include "editor/session/new_wire.h"
#include "editor/session/scene_scale.h"
#include "editor/widget/drawing.h"
#include "editor/widget/lay/materialize_document.h"
#include "geom/grid.h"
#include "geom/pos2.h"
#include "route_tool_frames.h"
#include "router/point.h"
#include "trace/subscriber.h"

namespace {

using namespace quernel;
using Clock = std::chrono::steady_clock;

// Seconds spent inside each span of the wire solve, by span name.
struct SpanClock : trace::Subscriber {
  std::unordered_map<std::uint64_t, Clock::time_point> open;
  std::map<std::string, double, std::less<>> seconds;

  bool enabled(trace::Level, std::string_view target) const override {
    return target == editor::widget::ROUTING_TARGET;
  }
  void on_event(const trace::Event&) override {}
  void on_enter(const trace::SpanInfo& span) override { open[span.id] = Clock::now(); }
  void on_exit(const trace::SpanInfo& span) override {
    const auto it = open.find(span.id);
    if (it == open.end()) return;
    seconds[std::string(span.name)] += std::chrono::duration<double>(Clock::now() - it->second).count();
    open.erase(it);
  }
  double ms_per(std::string_view name, double iterations) const {
    const auto it = seconds.find(name);
    return it == seconds.end() ? 0.0 : it->second / iterations * 1e3;
  }
};

// Frames of a drag of the scope's first child block: all the same one-cell
// diagonal drag (as the procedure times it), or a drag moving on by a cell
// each frame, k = 1 to 8 and round again.
void drag_frames(benchmark::State& state, bool moving) {
  auto scene = editor::session::scale_scene(25);
  if (!scene) {
    state.SkipWithError("the grid does not fit 32-bit ids");
    return;
  }
  editor::widget::Drawing view = scene->drawing();
  const doc::DocView read = view.read();
  const doc::BlockId block = editor::child_blocks(read.doc, read.index, view.scope()).front();
  const auto frame = [&](int k) {
    const float by = 15.0f * static_cast<float>(k);
    const editor::widget::Move drag[] = {{editor::shape::ShapeId::rect(block), {by, by}}};
    (void)view.suppose_drag(drag);
  };
  frame(1);
  frame(1);
  SpanClock spans;
  trace::ScopedSubscriber on(spans);
  int k = 0;
  for (auto _ : state) {
    k = moving ? k % 8 + 1 : 1;
    frame(k);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = spans.ms_per("closed_build", n);
  state.counters["resolve_ms"] = spans.ms_per("closed_route_loop", n);
  state.counters["crossings_ms"] = spans.ms_per("closed_crossings", n);
  state.counters["goal_ms"] = 4.0;
}

void BM_DragPreviewFrame(benchmark::State& state) { drag_frames(state, false); }
void BM_DragPreviewMovingFrame(benchmark::State& state) { drag_frames(state, true); }

void BM_RouteToolFrame(benchmark::State& state) {
  auto scene = editor::session::scale_scene(25);
  if (!scene) {
    state.SkipWithError("the grid does not fit 32-bit ids");
    return;
  }
  const editor::widget::Drawing view = scene->drawing();
  const auto seconds = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
  const auto [mine, bare, moved] = bench::time_route_tool_frames(state, view, seconds);
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = bare / n * 1e3;
  state.counters["vs_build"] = mine / bare;
  state.counters["goal_x"] = 1.3;
}

// Whole route-tool frames (`wire_tool_frame`: the router and the way to
// the head) whose head moves each frame, half of them over free slots, and
// the share of the look-up that finds whether the head is over one.
void BM_WireToolFrame(benchmark::State& state) {
  auto scene = editor::session::scale_scene(25);
  if (!scene) {
    state.SkipWithError("the grid does not fit 32-bit ids");
    return;
  }
  const editor::widget::Drawing view = scene->drawing();
  const doc::DocView read = view.read();
  const std::vector<doc::BlockId> blocks = editor::child_blocks(read.doc, read.index, view.scope());
  const editor::shape::BlockShape first = view.shape_of_block(blocks.front(), *view.block(blocks.front()));
  const doc::PinId from = first.pins.front().id;
  std::vector<geom::Pos2> heads;
  for (const std::size_t at : {blocks.size() / 3, blocks.size() / 2, blocks.size() - 1}) {
    const geom::Rect r = view.shape(editor::shape::ShapeId::rect(blocks[at]))->gui_rect();
    // Below the grid's pins: free slots on both sides, and points beside them.
    const float row = geom::grid::pin_row(r.min.y, editor::edit::capacity(*view.block(blocks[at])));
    heads.push_back({r.min.x - geom::GRID_SIZE, row});
    heads.push_back({r.max.x + geom::GRID_SIZE, row});
    heads.push_back({r.min.x - 3.0f * geom::GRID_SIZE, row});
    heads.push_back({r.max.x + 3.0f * geom::GRID_SIZE, row});
  }
  double frames = 0.0;
  double lookups = 0.0;
  std::size_t i = 0;
  for (auto _ : state) {
    const geom::Pos2 head = heads[i++ % heads.size()];
    auto start = Clock::now();
    benchmark::DoNotOptimize(editor::session::wire_tool_frame(view, from, head));
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    frames += took;
    start = Clock::now();
    benchmark::DoNotOptimize(view.free_slot_seed(head));
    lookups += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["lookup_us"] = lookups / static_cast<double>(state.iterations()) * 1e6;
  state.counters["lookup_share"] = lookups / frames;
  state.counters["goal_ms"] = 16.0;
}

BENCHMARK(BM_DragPreviewFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragPreviewMovingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteToolFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WireToolFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
