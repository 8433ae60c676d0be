// Drawing one scope of a document of many scopes: what the first draw of a
// scope costs should follow that scope, not the whole document. Each case
// runs in a child process of its own, so that no other case's heap counts:
//   - deep: chains of 100 nested scopes, each holding two wired blocks
//     (bench_sample::nested_chains_document); the host enters the deepest
//     scope of the middle chain and draws it, moves one of its blocks as a
//     commit, puts the document back (an undo, as a host does it) and
//     draws again;
//   - root: the same document, its root drawn first;
//   - closed: one block at the root holding many blocks, the root drawn,
//     that block moved, drawn, and the move undone and drawn likewise.
// Reported: the file's size, the open, the first draw and (deep, closed) the undo
// and the draw after it in ms, and the resident peak of the child from
// after the file text was made: after the open, after the first draw, and
// at the end.
// Goals: the first draw of the deep scope grows at most linearly (x3
// scopes at most x3.5, a step under 20 ms never counted as missed) and
// takes under 0.5 s at 10^5 scopes; the root of 10^6 closed blocks draws
// first in under 0.3 s; the undo and its draw take under 50 ms from 10^5
// scopes or closed blocks on; every peak up to the first draw at most 10x the
// file.
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/path.h"
#include "editor/shape/shape_id.h"
#include "first_frame.h"
#include "geom/grid.h"
#include "hostile_documents.h"
#include "measuring_child.h"

namespace {

using namespace quernel;

enum Case : std::int64_t { Deep, Root, Closed };

// A child still running after this long is stopped and the case reported
// as failed.
constexpr unsigned CHILD_SECONDS = 300;
constexpr double GROWTH_PER_SIZE = 3.5 / 3.0;
constexpr double NOISE_MS = 20;
constexpr double DEEP_GOAL_MS = 500;
constexpr std::int64_t DEEP_GOAL_SCOPES = 100'000;
constexpr double CLOSED_GOAL_MS = 300;
constexpr std::int64_t CLOSED_GOAL_BLOCKS = 1'000'000;
constexpr double PEAK_PER_FILE = 10;
constexpr double UNDO_GOAL_MS = 50;
constexpr std::int64_t UNDO_GOAL_FROM = 100'000;

struct Figures {
  double file_mb = 0;
  double open_ms = 0;
  double first_ms = 0;
  double undo_draw_ms = 0;
  double open_peak_mb = 0;
  double draw_peak_mb = 0;
  double peak_mb = 0;
};

Figures measure(Case which, std::int64_t size) {
  alarm(CHILD_SECONDS);
  Figures out;
  const int n = static_cast<int>(size);
  const std::string file =
      which == Closed ? bench_sample::closed_block_document(n) : bench_sample::nested_chains_document(n);
  out.file_mb = static_cast<double>(file.size()) / 1e6;
  malloc_trim(0);
  bench_sample::reset_peak();
  editor::session::Scene scene = bench_sample::opened(file, out.open_ms);
  out.open_peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  if (which == Deep) {
    std::vector<doc::BlockId> path;
    for (const int s : bench_sample::middle_chain_path(n)) path.push_back(doc::BlockId{static_cast<std::uint32_t>(s)});
    scene.scopes = editor::BlockPath(path);
  }
  out.first_ms = bench_sample::frame_ms(scene);
  out.draw_peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  if (which != Root) {
    // A one-block commit, drawn, then undone as a host undoes it.
    const doc::Document before = scene.document;
    const std::uint32_t block =
        which == Deep ? static_cast<std::uint32_t>(n) + 2 * static_cast<std::uint32_t>(bench_sample::middle_chain_path(n).back()) - 1
                      : 1;
    const editor::shape::ShapeId moved[] = {editor::shape::ShapeId::rect(doc::BlockId{block})};
    const auto committed = scene.commit(
        [&](editor::widget::Drawing& d) { d.move_shapes(moved, geom::Vec2{0.0f, geom::grid::cells_to_px(1)}); });
    QUERNEL_ASSERT(committed.has_value() && !scene.last_ops.empty(), "the benchmark's move commits");
    (void)bench_sample::frame_ms(scene);
    scene.document = before;
    out.undo_draw_ms = bench_sample::frame_ms(scene);
  }
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

// The figures of the size measured last in this run for each case, for
// the growth.
struct Measured {
  std::int64_t size = 0;
  Figures figures;
};

void BM_ManyScopesFirstDraw(benchmark::State& state) {
  static std::map<std::int64_t, Measured> previous;
  const auto which = static_cast<Case>(state.range(0));
  const std::int64_t size = state.range(1);
  Figures figures;
  bool ran = true;
  for (auto _ : state) {
    const auto measured = bench_sample::measured_in_child([&] { return measure(which, size); });
    if (measured) {
      figures = *measured;
    } else {
      ran = false;
      state.SkipWithError("the measuring child failed or ran out of time");
    }
    state.SetIterationTime(figures.first_ms / 1000.0);
  }
  state.counters["file_MB"] = figures.file_mb;
  state.counters["open_ms"] = figures.open_ms;
  state.counters["first_draw_ms"] = figures.first_ms;
  if (which != Root) state.counters["undo_draw_ms"] = figures.undo_draw_ms;
  state.counters["open_peak_MB"] = figures.open_peak_mb;
  state.counters["draw_peak_MB"] = figures.draw_peak_mb;
  state.counters["peak_MB"] = figures.peak_mb;

  const char* names[] = {"deep scope of nested chains", "root of nested chains", "root of one closed block"};
  std::string goal = "goal: draw_peak_MB <= 10x file_MB";
  bool met = ran && figures.draw_peak_mb <= PEAK_PER_FILE * figures.file_mb;
  if (which == Deep) {
    const Measured& was = previous[which];
    goal += ", first_draw_ms growth <= 3.5/3 x scopes";
    if (was.size > 0) {
      const double allowed = GROWTH_PER_SIZE * static_cast<double>(size) / static_cast<double>(was.size);
      met = met && (figures.first_ms < NOISE_MS || figures.first_ms <= allowed * was.figures.first_ms);
    } else {
      goal += " (judged at the next size)";
    }
    if (size == DEEP_GOAL_SCOPES) {
      goal += ", first_draw_ms < 500";
      met = met && figures.first_ms < DEEP_GOAL_MS;
    }
  }
  if (which == Closed && size == CLOSED_GOAL_BLOCKS) {
    goal += ", first_draw_ms < 300";
    met = met && figures.first_ms < CLOSED_GOAL_MS;
  }
  if (which != Root && size >= UNDO_GOAL_FROM) {
    goal += ", undo_draw_ms < 50";
    met = met && figures.undo_draw_ms < UNDO_GOAL_MS;
  }
  previous[which] = {ran ? size : 0, figures};
  state.SetLabel(std::string(names[which]) + "; " + goal + ": " + (met ? "met" : "MISSED"));
}
BENCHMARK(BM_ManyScopesFirstDraw)
    ->ArgNames({"case", "size"})
    ->Args({Deep, 10'000})
    ->Args({Deep, 30'000})
    ->Args({Deep, 100'000})
    ->Args({Root, 10'000})
    ->Args({Root, 100'000})
    ->Args({Closed, 250'000})
    ->Args({Closed, 1'000'000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
