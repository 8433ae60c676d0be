// One-cell commits on a sheet fresh from opening and on the same sheet
// after 120 pastes of one or two of its blocks dropped up to 8 cells away
// (most landing on its wires), on the 50 x 50 sample settled and as built.
// Each case runs in a child process of its own. A block standing free moves
// one cell down and the next commit moves it back: the commit and the
// refresh after it are timed together (a host's `drawing()` after
// `commit`), after two such commits untimed.
// Before each commit down, a drag frame of the block two cells down (on a
// drawing made anew, as a host's next frame of a drag is) is timed too.
// Reported: the median of 8 such commits fresh and after the pastes, their
// ratio, the same of the frames, the wires the refresh then lays on the
// scope's router (deferred: their stored corners leave a leg for the
// router), and the same commits of the same blocks in a new session over
// the pasted document (`reopened_ms`): what the session's history adds to
// what the pasted sheet itself costs (`history_ratio`, about 1 when the
// session carries nothing of the pastes but their blocks).
// Goal: after the pastes, commits and frames cost what they cost fresh (at
// most 1.5x).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/assert.h"
#include "editor/edit/move_conflicts.h"
#include "editor/path.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/random_picks.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "first_frame.h"
#include "measuring_child.h"
#include "store/document_nonce.h"
#include "walk_samples.h"

namespace {

using namespace quernel;

constexpr int PASTES = 120;
constexpr int COMMITS = 8;
constexpr double GOAL_RATIO = 1.5;
constexpr unsigned CHILD_SECONDS = 300;

struct Figures {
  double fresh_ms = 0;
  double pasted_ms = 0;
  double fresh_frame_ms = 0;
  double pasted_frame_ms = 0;
  double reopened_ms = 0;
  double deferred_fresh = 0;
  double deferred_pasted = 0;
};

std::size_t deferred_wires(const editor::session::Scene& scene) {
  std::size_t n = 0;
  for (const auto& [scope, deferral] : scene.presentation.routes.deferred) n += deferral.wires.size();
  return n;
}

struct Medians {
  double commit_ms = 0;
  double frame_ms = 0;
};

// The median of one-cell commits there and back of blocks that stand free
// to move, each with the refresh after it, and of a frame before each
// commit down.
Medians commits_ms(editor::session::Scene& scene, editor::testing::RandomPicks& picks) {
  std::vector<double> ms;
  std::vector<double> frames;
  for (int k = 0; k < COMMITS + 2;) {
    const editor::widget::Drawing d = scene.drawing();
    const std::vector<doc::BlockId> blocks = editor::child_blocks(d.read().doc, d.read().index, d.scope());
    const editor::shape::ShapeId moved[] = {editor::shape::ShapeId::rect(picks.one_of(blocks))};
    const float down = 15;
    if (!editor::edit::move_conflicts(d.read(), moved, editor::edit::Moving::Group, 0, down).empty() ||
        !editor::edit::move_conflicts(d.read(), moved, editor::edit::Moving::Group, 0, 0).empty())
      continue;
    for (const float by : {down, -down}) {
      if (by > 0) {
        const auto start = bench_sample::Clock::now();
        editor::widget::Drawing framing = scene.drawing();
        const editor::widget::Move moves[] = {{moved[0], geom::Vec2{0.0f, 2 * down}}};
        benchmark::DoNotOptimize(framing.suppose_drag(moves));
        if (k >= 2) frames.push_back(bench_sample::ms_since(start));
      }
      const auto start = bench_sample::Clock::now();
      const auto committed =
          scene.commit([&](editor::widget::Drawing& m) { m.move_shapes(moved, geom::Vec2{0.0f, by}); });
      QUERNEL_ASSERT(committed.has_value(), "the benchmark's move commits");
      (void)scene.drawing();
      if (k >= 2) ms.push_back(bench_sample::ms_since(start));
      ++k;
    }
  }
  return {bench_sample::quantile(ms, 0.5), bench_sample::quantile(frames, 0.5)};
}

Figures measure(bool settled) {
  alarm(CHILD_SECONDS);
  editor::session::Scene scene = bench_sample::walk_session(bench_sample::walk_sample(50, settled));
  (void)scene.drawing();
  editor::testing::RandomPicks picks(7);
  Figures out;
  const Medians fresh = commits_ms(scene, picks);
  out.fresh_ms = fresh.commit_ms;
  out.fresh_frame_ms = fresh.frame_ms;
  out.deferred_fresh = static_cast<double>(deferred_wires(scene));
  for (int p = 0; p < PASTES; ++p) {
    const editor::widget::Drawing d = scene.drawing();
    std::vector<editor::edit::Target> targets;
    for (const doc::BlockId b : picks.some_of(editor::child_blocks(d.read().doc, d.read().index, d.scope()), 1 + picks.pick(2)))
      targets.emplace_back(b);
    const auto text = editor::session::copy_selection(scene, targets).to_json();
    if (!text) continue;
    const doc::GridVec drop{picks.pick(17) - 8, picks.pick(17) - 8};
    (void)editor::session::paste_text(scene, *text, drop, store::DocumentNonce{1});
  }
  (void)scene.drawing();
  editor::testing::RandomPicks same_picks = picks;
  editor::session::Scene reopened;
  reopened.document = scene.document;
  reopened.scopes = scene.scopes;
  const Medians pasted = commits_ms(scene, picks);
  out.pasted_ms = pasted.commit_ms;
  out.pasted_frame_ms = pasted.frame_ms;
  (void)reopened.drawing();
  out.reopened_ms = commits_ms(reopened, same_picks).commit_ms;
  out.deferred_pasted = static_cast<double>(deferred_wires(scene));
  return out;
}

void BM_CommitsAfterPastes(benchmark::State& state) {
  const bool settled = state.range(0) != 0;
  const Figures f = bench_sample::figures_in_child(state, [&] { return measure(settled); },
                                                   [](const Figures& x) { return x.pasted_ms; });
  const double ratio = f.fresh_ms > 0 ? f.pasted_ms / f.fresh_ms : 0;
  const double frame_ratio = f.fresh_frame_ms > 0 ? f.pasted_frame_ms / f.fresh_frame_ms : 0;
  state.counters["fresh_ms"] = f.fresh_ms;
  state.counters["after_pastes_ms"] = f.pasted_ms;
  state.counters["ratio"] = ratio;
  state.counters["frame_fresh_ms"] = f.fresh_frame_ms;
  state.counters["frame_after_ms"] = f.pasted_frame_ms;
  state.counters["frame_ratio"] = frame_ratio;
  state.counters["reopened_ms"] = f.reopened_ms;
  state.counters["history_ratio"] = f.reopened_ms > 0 ? f.pasted_ms / f.reopened_ms : 0;
  state.counters["deferred_fresh"] = f.deferred_fresh;
  state.counters["deferred_after"] = f.deferred_pasted;
  const bool met = f.fresh_ms > 0 && ratio <= GOAL_RATIO && f.fresh_frame_ms > 0 && frame_ratio <= GOAL_RATIO;
  state.SetLabel(fmt::format("50x50 {}; goal: after the pastes, commits and frames <= {}x fresh: {}",
                             settled ? "settled" : "as built", GOAL_RATIO, met ? "met" : "MISSED"));
}
BENCHMARK(BM_CommitsAfterPastes)
    ->ArgNames({"settled"})
    ->Args({1})
    ->Args({0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
