// The session's commit of a one-block drag on the generated grid, and the
// settling of a grid's wire corners.
//
// BM_CommitOneBlockDrag/n: `Scene::commit` of `move_shape` of the grid's
// middle block followed by `trim_partial_route_approaches`, alternating
// +15 and -15 px so that it never collides; the presentation is brought up
// to the document (untimed) before each commit. The counters split the
// time by the re-solve's spans; the peer is one whole-scope closed router
// of the same scope built on its own in the same iterations (the commit
// builds one too). Goals: 25 x 25 under 10 ms, 50 x 50 under 25 ms.
//
// BM_SettleCorners: `settle_corners` of the 10 x 10 grid, against one
// materialization of the same document as the peer. Goal: under 50 ms.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "editor/presentation/presentation.h"
#include "editor/session/scene.h"
#include "editor/session/scene_scale.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/solve/settle_corners.h"
#include "trace/subscriber.h"

namespace {

using namespace quernel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Adds up the time spent in each span of the re-solve while armed.
class SpanClock final : public trace::Subscriber {
 public:
  bool armed = false;
  std::map<std::string, double, std::less<>> seconds;

  bool enabled(trace::Level, std::string_view target) const override {
    return armed && target == editor::widget::ROUTING_TARGET;
  }
  void on_event(const trace::Event&) override {}
  void on_enter(const trace::SpanInfo& span) override { open_[span.id] = Clock::now(); }
  void on_exit(const trace::SpanInfo& span) override {
    const auto it = open_.find(span.id);
    if (it == open_.end()) return;
    seconds[std::string(span.name)] += seconds_since(it->second);
    open_.erase(it);
  }

 private:
  std::unordered_map<std::uint64_t, Clock::time_point> open_;
};

void BM_CommitOneBlockDrag(benchmark::State& state) {
  const auto n = static_cast<std::uint32_t>(state.range(0));
  auto made = editor::session::scale_scene(n);
  if (!made) {
    state.SkipWithError("the grid is too large");
    return;
  }
  editor::session::Scene& scene = *made;
  const auto block = editor::shape::ShapeId::rect(doc::BlockId{2 + (n / 2) * n + n / 2});
  SpanClock spans;
  trace::ScopedSubscriber on(spans);

  double commits = 0.0;
  double peer = 0.0;
  float step = 15.0f;
  for (auto _ : state) {
    {
      const editor::widget::Drawing d = scene.drawing();
      const auto start = Clock::now();
      const router::ClosedRouter whole = d.build_router_within(std::nullopt, {}, {});
      peer += seconds_since(start);
      benchmark::DoNotOptimize(whole.lattice().blocks.size());
    }
    spans.armed = true;
    const auto start = Clock::now();
    const auto done = scene.commit([&](editor::widget::Drawing& d) {
      d.move_shape(block, {step, 0.0f});
      const editor::shape::ShapeId moved[] = {block};
      d.trim_partial_route_approaches(moved);
    });
    const double took = seconds_since(start);
    spans.armed = false;
    if (!done || scene.last_ops.empty()) state.SkipWithError("the drag did not commit");
    state.SetIterationTime(took);
    commits += took;
    step = -step;
  }
  const double it = static_cast<double>(state.iterations());
  for (const char* name : {"route_update_closed", "closed_build", "closed_route_loop", "closed_crossings"})
    state.counters[std::string(name) + "_ms"] = spans.seconds[name] / it * 1e3;
  state.counters["peer_closed_router_ms"] = peer / it * 1e3;
  state.counters["vs_closed_router"] = commits / peer;
  state.counters["goal_ms"] = n <= 25 ? 10.0 : 25.0;
}

BENCHMARK(BM_CommitOneBlockDrag)->Arg(25)->Arg(50)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SettleCorners(benchmark::State& state) {
  const doc::Document grid = *doc::fixtures::scale::build_scale(10);
  double settles = 0.0;
  double peer = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    const auto settled = editor::widget::settle_corners(grid);
    const double took = seconds_since(start);
    if (!settled) state.SkipWithError("a pass does not fold");
    state.SetIterationTime(took);
    settles += took;

    start = Clock::now();
    doc::DocIndex index = doc::DocIndex::of(grid);
    editor::presentation::Presentation drawn;
    editor::widget::materialize_document(index.view(grid), drawn);
    peer += seconds_since(start);
    benchmark::DoNotOptimize(drawn.routes.geometry.size());
  }
  int passes = 0;
  for (doc::Document d = grid; const auto commit = editor::widget::settling_pass(d); ++passes) d = *d.try_apply(*commit);
  state.counters["passes"] = passes;
  state.counters["peer_materialize_ms"] = peer / static_cast<double>(state.iterations()) * 1e3;
  state.counters["vs_materialize"] = settles / peer;
  state.counters["goal_ms"] = 50.0;
}

BENCHMARK(BM_SettleCorners)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
