// What one edit costs as the sheet grows: the session's commit of a
// one-block drag, the refresh after it (on the generated grid and on the
// same grid settled), drag-preview frames made the way a host makes them
// (a fresh drawing per frame, the same delta or a moving one; moving ones
// on one drawing), the
// route-tool frame, the refresh that ends a cancelled drag and the load,
// over grids of 10, 25, 50, 75 and 100, and on a deep document of 40
// scopes, each a 10 x 10 grid. Every path the session makes cheaper is
// timed beside the full path in the same iterations (`full_ms`, `vs_full`:
// the same refresh with the presentation told to forget what it could
// reuse). Times are the thread's CPU time. After the run a table gives each figure beside its goal and the
// growth exponent from 25 to 100 against the number of wires.
//
// Samples are built once per process; the settled grids (the slow part of
// the start at 75 and 100) only when a settled benchmark runs.

#include <ctime>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/assert.h"
#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/solve/settle_corners.h"
#include "route_tool_frames.h"
#include "router/point.h"
#include "trace/trace.h"

namespace {

using namespace quernel;
// The thread's CPU time: what one edit costs, whatever else the machine runs.
struct Clock {
  using time_point = double;
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
};
using editor::session::Scene;
using editor::shape::ShapeId;

double seconds_since(Clock::time_point t) { return Clock::now() - t; }

// The documents, built once per process.
const doc::Document& grid(std::int64_t n, bool settled) {
  static std::map<std::pair<std::int64_t, bool>, doc::Document> built;
  const auto key = std::make_pair(n, settled);
  if (auto it = built.find(key); it != built.end()) return it->second;
  doc::Document d = *doc::fixtures::scale::build_scale(static_cast<std::uint64_t>(n));
  if (settled) {
    auto done = editor::widget::settle_corners(std::move(d));
    QUERNEL_ASSERT(done, "the grid settles");
    d = std::move(*done);
  }
  return built.emplace(key, std::move(d)).first->second;
}

const doc::Document& deep(bool settled) {
  static std::optional<doc::Document> plain;
  static std::optional<doc::Document> calm;
  std::optional<doc::Document>& slot = settled ? calm : plain;
  if (!slot) {
    doc::Document d = doc::fixtures::scale::build_nested_scale(40, 10);
    if (settled) d = *editor::widget::settle_corners(std::move(d));
    slot = std::move(d);
  }
  return *slot;
}

// A session over the document with every wire laid.
Scene session_over(const doc::Document& document) {
  auto made = editor::session::lowered_scene(document);
  QUERNEL_ASSERT(made, "the sample lowers");
  (void)made->drawing();
  return std::move(*made);
}

// The grid block in the middle of the grid whose enclosing block is `outer`.
ShapeId middle_block(std::uint32_t outer, std::uint32_t n) {
  return ShapeId::rect(doc::BlockId{outer + 1 + (n / 2) * n + n / 2});
}

void drag_commit(Scene& scene, ShapeId block, float step) {
  const auto done = scene.commit([&](editor::widget::Drawing& d) {
    d.move_shape(block, {step, 0.0f});
    const ShapeId moved[] = {block};
    d.trim_partial_route_approaches(moved);
  });
  QUERNEL_ASSERT(done && !scene.last_ops.empty(), "the drag commits");
}

// Counts the scopes a refresh lays in full (each opens one "anchors" span).
class WholeScopes final : public trace::Subscriber {
 public:
  bool armed = false;
  std::size_t count = 0;
  bool enabled(trace::Level, std::string_view target) const override {
    return armed && target == editor::widget::ROUTING_TARGET;
  }
  void on_event(const trace::Event&) override {}
  void on_enter(const trace::SpanInfo& span) override { count += span.name == "anchors"; }
  void on_exit(const trace::SpanInfo&) override {}
};

// Mean milliseconds per benchmark and size, for the table after the run.
std::map<std::string, std::map<std::int64_t, std::pair<double, double>>>& figures() {
  static std::map<std::string, std::map<std::int64_t, std::pair<double, double>>> all;
  return all;
}

void record(benchmark::State& state, const std::string& name, std::int64_t n, double mine, double full) {
  const double it = static_cast<double>(state.iterations());
  state.counters["ms"] = mine / it * 1e3;
  if (full > 0.0) {
    state.counters["full_ms"] = full / it * 1e3;
    state.counters["vs_full"] = mine / full;
  }
  figures()[name][n] = {mine / it * 1e3, full / it * 1e3};
}

void BM_Commit(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scene scene = session_over(grid(n, false));
  const ShapeId block = middle_block(1, static_cast<std::uint32_t>(n));
  double mine = 0.0;
  float step = 15.0f;
  // A session's first commit also sizes the memory the thread keeps for the
  // commits after it: reported apart (`first_ms`), left out of the mean.
  (void)scene.drawing();
  const auto first = Clock::now();
  drag_commit(scene, block, step);
  state.counters["first_ms"] = seconds_since(first) * 1e3;
  // The refresh after that first commit, which on the grid as generated
  // lays again the wires whose corners it stored (`first_refresh_ms`; no
  // goal: 75-100 ms at 100 before it left the accents of such wires alone).
  const auto refreshed = Clock::now();
  (void)scene.drawing();
  state.counters["first_refresh_ms"] = seconds_since(refreshed) * 1e3;
  step = -step;
  for (auto _ : state) {
    (void)scene.drawing();
    const auto start = Clock::now();
    drag_commit(scene, block, step);
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
    step = -step;
  }
  record(state, "commit", n, mine, 0.0);
}

// The refresh after a commit (`Scene::drawing`: the accents and the wires;
// the index rebuild it also triggers is timed apart, `index_ms`): the cheap
// one, then the full one on the same document (the next commit brings the
// session back). `whole_scopes`: scopes the cheap one laid in full.
void refresh_after_commit(benchmark::State& state, bool settled) {
  const std::int64_t n = state.range(0);
  Scene scene = session_over(grid(n, settled));
  const ShapeId block = middle_block(1, static_cast<std::uint32_t>(n));
  double mine = 0.0;
  double full = 0.0;
  float step = 15.0f;
  WholeScopes whole;
  trace::ScopedSubscriber on(whole);
  double index = 0.0;
  for (auto _ : state) {
    drag_commit(scene, block, step);
    step = -step;
    // The session's index follows the document whatever the refresh does.
    auto start = Clock::now();
    (void)scene.index.view(scene.document);
    index += seconds_since(start);
    whole.armed = true;
    start = Clock::now();
    (void)scene.drawing();
    const double took = seconds_since(start);
    whole.armed = false;
    state.SetIterationTime(took);
    mine += took;
    scene.presentation.routes.forget();
    scene.presentation.accents.stamp.reset();
    start = Clock::now();
    (void)scene.drawing();
    full += seconds_since(start);
  }
  state.counters["whole_scopes"] = static_cast<double>(whole.count) / static_cast<double>(state.iterations());
  state.counters["index_ms"] = index / static_cast<double>(state.iterations()) * 1e3;
  record(state, settled ? "refresh settled" : "refresh unsettled", n, mine, full);
}
void BM_RefreshAfterCommit(benchmark::State& state) { refresh_after_commit(state, false); }
void BM_RefreshAfterCommitSettled(benchmark::State& state) { refresh_after_commit(state, true); }

// Drag-preview frames as a host makes them: a drawing per frame (its
// refresh included), then the frame.
void preview_frames(benchmark::State& state, bool moving) {
  const std::int64_t n = state.range(0);
  Scene scene = session_over(grid(n, false));
  const ShapeId block = middle_block(1, static_cast<std::uint32_t>(n));
  const auto frame = [&](int k) {
    const float by = 15.0f * static_cast<float>(k);
    editor::widget::Drawing d = scene.drawing();
    const editor::widget::Move drag[] = {{block, {by, by}}};
    (void)d.suppose_drag(drag);
  };
  frame(1);
  double mine = 0.0;
  double full = 0.0;
  int k = 0;
  for (auto _ : state) {
    k = moving ? k % 8 + 1 : 1;
    auto start = Clock::now();
    frame(k);
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
    scene.presentation.routes.forget();
    start = Clock::now();
    frame(k);
    full += seconds_since(start);
  }
  record(state, moving ? "preview moving" : "preview same", n, mine, full);
}
void BM_PreviewFrameSame(benchmark::State& state) { preview_frames(state, false); }
void BM_PreviewFrameMoving(benchmark::State& state) { preview_frames(state, true); }

// Moving drag-preview frames sent one after another to one drawing, each
// starting from the wires laid for the document (no full path).
void BM_PreviewFrameMovingOneView(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scene scene = session_over(grid(n, false));
  const ShapeId block = middle_block(1, static_cast<std::uint32_t>(n));
  editor::widget::Drawing view = scene.drawing();
  const auto frame = [&](int k) {
    const float by = 15.0f * static_cast<float>(k);
    const editor::widget::Move drag[] = {{block, {by, by}}};
    (void)view.suppose_drag(drag);
  };
  frame(1);
  double mine = 0.0;
  int k = 0;
  for (auto _ : state) {
    k = k % 8 + 1;
    const auto start = Clock::now();
    frame(k);
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
  }
  record(state, "preview moving, one view", n, mine, 0.0);
}

// The route tool's lattice against a bare build of the same lattice
// (`moved_ms`: frames whose points move, on a second session).
void BM_RouteToolFrame(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scene scene = session_over(grid(n, false));
  const editor::widget::Drawing view = scene.drawing();
  Scene other_scene = session_over(grid(n, false));
  const editor::widget::Drawing other = other_scene.drawing();
  const bench::RouteToolTimes times = bench::time_route_tool_frames(state, view, Clock::now, &other);
  record(state, "route tool (full = bare build)", n, times.frame, times.bare);
  const double it = static_cast<double>(state.iterations());
  state.counters["moved_ms"] = times.moved / it * 1e3;
  figures()["route tool, moved points"][n] = {times.moved / it * 1e3, times.bare / it * 1e3};
}

// The refresh that follows a drag ended without a commit.
void BM_CancelledDrag(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scene scene = session_over(grid(n, false));
  const ShapeId block = middle_block(1, static_cast<std::uint32_t>(n));
  const auto frame = [&] {
    editor::widget::Drawing d = scene.drawing();
    const editor::widget::Move drag[] = {{block, {30.0f, 15.0f}}};
    (void)d.suppose_drag(drag);
  };
  double mine = 0.0;
  double full = 0.0;
  for (auto _ : state) {
    frame();
    auto start = Clock::now();
    (void)scene.drawing();
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
    frame();
    scene.presentation.routes.forget();
    start = Clock::now();
    (void)scene.drawing();
    full += seconds_since(start);
  }
  record(state, "cancelled drag", n, mine, full);
}

// The index and every wire of the document, on a fresh presentation.
void BM_Load(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const doc::Document& document = grid(n, false);
  double mine = 0.0;
  for (auto _ : state) {
    doc::DocIndex index;
    editor::presentation::Presentation presentation;
    const auto start = Clock::now();
    editor::widget::refresh_routes(presentation, index.view(document));
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
  }
  record(state, "load", n, mine, 0.0);
}

// Commit plus refresh of a one-block drag inside one scope: of the deep
// document (the 20th grid) when range(0) is 40, else of a lone 10 x 10.
void BM_CommitAndRefreshInOneScope(benchmark::State& state) {
  const bool is_deep = state.range(0) == 40;
  Scene scene = session_over(is_deep ? deep(false) : grid(10, false));
  std::uint32_t outer = 1;
  if (is_deep) {
    outer = 20 * (10 * 10 + 1) + 1;
    scene.scopes = editor::BlockPath({doc::BlockId{outer}});
  }
  const ShapeId block = middle_block(outer, 10);
  double mine = 0.0;
  double full = 0.0;
  float step = 15.0f;
  for (auto _ : state) {
    auto start = Clock::now();
    drag_commit(scene, block, step);
    (void)scene.drawing();
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
    step = -step;
    scene.presentation.routes.forget();
    start = Clock::now();
    drag_commit(scene, block, step);
    (void)scene.drawing();
    full += seconds_since(start);
    step = -step;
  }
  record(state, is_deep ? "deep: commit+refresh" : "lone 10x10: commit+refresh", state.range(0), mine, full);
}

// Fixed iterations: the untimed half of an iteration (the full path, the
// commit that sets up a refresh) can cost far more than the timed half.
int iterations(int n) { return n <= 10 ? 30 : n <= 25 ? 12 : n <= 50 ? 6 : 3; }

[[maybe_unused]] const bool registered = [] {
  using Fn = void (*)(benchmark::State&);
  const std::pair<const char*, Fn> by_size[] = {
      {"BM_Load", BM_Load},
      {"BM_Commit", BM_Commit},
      {"BM_RefreshAfterCommit", BM_RefreshAfterCommit},
      {"BM_RefreshAfterCommitSettled", BM_RefreshAfterCommitSettled},
      {"BM_PreviewFrameSame", BM_PreviewFrameSame},
      {"BM_PreviewFrameMoving", BM_PreviewFrameMoving},
      {"BM_PreviewFrameMovingOneView", BM_PreviewFrameMovingOneView},
      {"BM_RouteToolFrame", BM_RouteToolFrame},
      {"BM_CancelledDrag", BM_CancelledDrag},
  };
  for (const auto& [name, fn] : by_size)
    for (const int n : {10, 25, 50, 75, 100})
      benchmark::RegisterBenchmark(name, fn)->Arg(n)->Iterations(iterations(n))->UseManualTime()->Unit(
          benchmark::kMillisecond);
  for (const int scopes : {1, 40})
    benchmark::RegisterBenchmark("BM_CommitAndRefreshInOneScope", BM_CommitAndRefreshInOneScope)
        ->Arg(scopes)
        ->Iterations(12)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

// Wires of the n x n grid.
double wires(std::int64_t n) { return 3.0 * static_cast<double>(n * n) + static_cast<double>(n); }

struct Goal {
  std::string name;
  std::int64_t n;
  double below_ms;
};

void print_table() {
  auto& all = figures();
  fmt::print("\n{:<34} {:>6} {:>10} {:>10} {:>8}\n", "path", "n", "ms", "full ms", "ratio");
  for (const auto& [name, by_n] : all)
    for (const auto& [n, f] : by_n)
      fmt::print("{:<34} {:>6} {:>10.3f} {:>10.3f} {:>8.3f}\n", name, n, f.first, f.second,
                 f.second > 0 ? f.first / f.second : 0.0);

  fmt::print("\ngrowth exponent against wires, 25 -> 100 (goal <= 0.5 for commit and settled refresh)\n");
  for (const auto& [name, by_n] : all) {
    const auto a = by_n.find(25);
    const auto b = by_n.find(100);
    if (a == by_n.end() || b == by_n.end() || a->second.first <= 0) continue;
    fmt::print("{:<34} {:>8.2f}\n", name, std::log(b->second.first / a->second.first) / std::log(wires(100) / wires(25)));
  }

  const std::vector<Goal> goals = {
      {"commit", 25, 4},          {"commit", 50, 10},          {"commit", 100, 25},
      {"refresh settled", 50, 3}, {"refresh settled", 100, 6}, {"preview same", 25, 2.5},
      {"preview same", 50, 8},    {"cancelled drag", 50, 1},   {"load", 10, 4},
  };
  fmt::print("\ngoals\n");
  for (const Goal& g : goals) {
    const auto named = all.find(g.name);
    if (named == all.end() || !named->second.contains(g.n)) continue;
    const double ms = named->second.at(g.n).first;
    fmt::print("{:<34} {:>6} {:>10.3f} ms  goal < {:<6} {}\n", g.name, g.n, ms, g.below_ms,
               ms < g.below_ms ? "met" : "not met");
  }
  // Both columns take the router's own speed-ups, so this ratio shows only
  // what the refresh skips; the goal (at most 0.7x) is against the code as it
  // was before, which only an earlier build can run.
  if (const auto u = all.find("refresh unsettled"); u != all.end())
    for (const auto& [n, f] : u->second)
      fmt::print("{:<34} {:>6} {:>10.3f}x of the full refresh in this build  goal <= 0.7x of an earlier build: {:.3f} ms\n",
                 "refresh unsettled", n, f.first / f.second, f.first);
  if (const auto r = all.find("route tool (full = bare build)"); r != all.end())
    for (const auto& [n, f] : r->second)
      fmt::print("{:<34} {:>6} {:>10.3f}x of the bare build  goal <= 1.1  {}\n", "route tool", n, f.first / f.second,
                 f.first <= 1.1 * f.second ? "met" : "not met");
  const auto d = all.find("deep: commit+refresh");
  const auto l = all.find("lone 10x10: commit+refresh");
  if (d != all.end() && l != all.end()) {
    const double ratio = d->second.begin()->second.first / l->second.begin()->second.first;
    fmt::print("{:<34} {:>6} {:>10.3f}x of the lone 10x10  goal < 2  {}\n", "deep: commit+refresh", 40, ratio,
               ratio < 2.0 ? "met" : "not met");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  return 0;
}
