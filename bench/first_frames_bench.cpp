// What a user feels first: the first drag-preview frame and the first
// commit over a scope, beside the later frames of the same drag and the
// commit after it. On the 25 x 25, 50 x 50 and 100 x 100 samples, settled
// and as built, each case in a fresh child process of its own (nothing
// laid, built or kept by an earlier case): the sample opened as a host
// opens it and drawn, then, before the frames or the commit, nothing more
// (`after` 0), an `add_wire` beside the dragged block (1), or a paste of
// its neighbour half a block's pitch below it, onto the wires there (2).
//
// Frames (`what` 0): the first frame is a fresh drawing and `suppose_drag`
// of the middle block by one cell; the later ones, fresh drawings too, drag
// it on to new offsets of the same drag; reported with their median and
// the first over it. Commits (`what` 1): the first commit of a one-cell
// move of the middle block (and the trim of its wires' approaches, as a
// drag's release commits it), then later commits moving it back and forth.
// Quiet frames (`what` 2, settled samples after opening): a block without
// pins, added beside the grid before the first drawing, dragged there as
// the middle block is: frames that lay no wire again (`laid_again`, the
// most any frame laid), which build no router.
// Times are wall-clock ms; `peak_MB` is the child's resident peak.
//
// Goals (a quiet machine): the first frame under 4 ms at 25, 12 ms at 50 and
// 50 ms at 100, and at most 2x the later frames' median; the first commit
// on the 100 x 100 sample as built within 110 ms; quiet frames lay no wire
// again, the first within the same goals, the later under 1 ms (before
// they built a router: 0.17-0.30 ms at 100 x 100, the first 31-33 ms).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/assert.h"
#include "doc/fixtures/scale.h"
#include "doc/op_codes.h"
#include "editor/edit/delete.h"
#include "editor/session/clipboard_text.h"
#include "editor/session/new_wire.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "editor/widget/solve/settle_corners.h"
#include "editor/widget/view/blocks_layer_patch.h"
#include "editor/widget/wires/kept_router.h"
#include "geom/grid.h"
#include "measuring_child.h"
#include "router/search.h"
#include "router/window_router.h"
#include "store/document_nonce.h"

namespace {

using namespace quernel;
using editor::session::Scene;
using editor::shape::ShapeId;
using Clock = std::chrono::steady_clock;

enum What : std::int64_t { Frames, Commits, QuietFrames };
enum After : std::int64_t { Opening, AddWire, Paste };

constexpr int LATER = 5;
constexpr unsigned CHILD_SECONDS = 600;
constexpr double RATIO_GOAL = 2.0;
constexpr double FIRST_COMMIT_GOAL_MS = 110;
constexpr double QUIET_LATER_GOAL_MS = 1;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double goal_ms(std::int64_t n) { return n <= 25 ? 4 : n <= 50 ? 12 : 50; }

// The grid blocks are b2 onwards inside b1, row by row.
doc::BlockId grid_block(std::uint32_t n, std::uint32_t row, std::uint32_t col) {
  return doc::BlockId{2 + row * n + col};
}

// An East pin of one block and a West pin of another, for a new wire.
doc::PinId pin_on(const Scene& scene, doc::BlockId block, doc::PinSide side) {
  for (const auto& [id, pin] : scene.document.content().pins)
    if (pin->owner == block && pin->slot.side == side) return id;
  QUERNEL_ASSERT(false, "the grid block has a pin on that side");
  return {};
}

struct Figures {
  double first_ms = 0;
  double later_ms[LATER] = {};
  double peak_mb = 0;
  std::size_t laid_again = 0;  // quiet frames: the most wires a frame laid again
};

double median(std::vector<double> v) {
  std::ranges::sort(v);
  return v.empty() ? 0 : v[v.size() / 2];
}

// The sample, built in the child that measures it: a document inherited
// from the parent would be copied page by page as the child first writes
// its records' counts, which no host pays.
doc::Document sample(std::int64_t n, bool settled) {
  doc::Document d = *doc::fixtures::scale::build_scale(static_cast<std::uint64_t>(n));
  if (settled) {
    auto done = editor::widget::settle_corners(std::move(d));
    QUERNEL_ASSERT(done.has_value(), "the sample settles");
    d = std::move(*done);
    // What settling kept on this thread is not the opened session's.
    editor::widget::KeptRouter::drop_kept();
    router::WindowRouter::drop_kept();
    router::LegSearch::drop_kept_scratch();
    editor::widget::drop_kept_blocks_layer();
  }
  return d;
}

Figures measure(std::int64_t n, bool settled, What what, After after) {
  alarm(CHILD_SECONDS);
  auto made = editor::session::lowered_scene(sample(n, settled));
  QUERNEL_ASSERT(made.has_value(), "the sample opens");
  Scene scene = std::move(*made);
  (void)scene.drawing();
  const auto side = static_cast<std::uint32_t>(n);
  const std::uint32_t mid = side / 2;
  // The quiet frames' block: no pin, right of the grid's last column.
  const doc::BlockId bare{2 + side * side};
  if (what == QuietFrames) {
    doc::Block record;
    record.parent = doc::BlockId{1};
    record.rect = doc::GridRect{{static_cast<std::int32_t>(16 * side + 40), static_cast<std::int32_t>(8 * side)}, {4, 4}};
    const auto added = scene.apply({doc::op::create(bare, std::move(record))});
    QUERNEL_ASSERT(added.has_value(), "the block is added");
    (void)scene.drawing();
  }
  const ShapeId block = ShapeId::rect(what == QuietFrames ? bare : grid_block(side, mid, mid));
  if (after == AddWire) {
    const doc::PinId from = pin_on(scene, grid_block(side, mid - 1, mid - 1), doc::PinSide::East);
    const doc::PinId to = pin_on(scene, grid_block(side, mid + 1, mid + 1), doc::PinSide::West);
    const auto added = editor::session::add_wire(scene, from, to);
    QUERNEL_ASSERT(added && *added, "the wire is added");
  } else if (after == Paste) {
    const editor::edit::Target copied[] = {editor::edit::Target{grid_block(side, mid, mid + 1)}};
    const auto text = editor::session::copy_selection(scene, copied).to_json();
    QUERNEL_ASSERT(text.has_value(), "the neighbour is copied");
    const auto pasted = editor::session::paste_text(scene, *text, doc::GridVec{0, 8}, store::DocumentNonce{1});
    QUERNEL_ASSERT(pasted.has_value(), "the neighbour is pasted");
  }
  (void)scene.drawing();

  Figures out;
  if (what != Commits) {
    const auto frame = [&](int cells) {
      const auto start = Clock::now();
      editor::widget::Drawing d = scene.drawing();
      const float by = geom::grid::cells_to_px(cells);
      const editor::widget::Move drag[] = {{block, {by, by}}};
      (void)d.suppose_drag(drag);
      const double ms = ms_since(start);
      out.laid_again = std::max(out.laid_again, d.resolved_routes.size());
      return ms;
    };
    out.first_ms = frame(1);
    for (int k = 0; k < LATER; ++k) out.later_ms[k] = frame(k + 2);
  } else {
    float step = geom::grid::cells_to_px(1);
    const auto commit = [&] {
      (void)scene.drawing();
      const auto start = Clock::now();
      const auto done = scene.commit([&](editor::widget::Drawing& d) {
        d.move_shape(block, {step, 0.0f});
        const ShapeId moved[] = {block};
        d.trim_partial_route_approaches(moved);
      });
      QUERNEL_ASSERT(done && !scene.last_ops.empty(), "the move commits");
      step = -step;
      return ms_since(start);
    };
    out.first_ms = commit();
    for (double& ms : out.later_ms) ms = commit();
  }
  out.peak_mb = bench_sample::status_kb("VmHWM") / 1024.0;
  return out;
}

void BM_FirstFrames(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const bool settled = state.range(1) != 0;
  const auto what = static_cast<What>(state.range(2));
  const auto after = static_cast<After>(state.range(3));
  const Figures f = bench_sample::figures_in_child(
      state, [&] { return measure(n, settled, what, after); }, [](const Figures& x) { return x.first_ms; });
  const double later = median(std::vector<double>(std::begin(f.later_ms), std::end(f.later_ms)));
  state.counters["first_ms"] = f.first_ms;
  state.counters["later_ms"] = later;
  state.counters["first_x_later"] = later > 0 ? f.first_ms / later : 0;
  state.counters["peak_MB"] = f.peak_mb;
  const char* afters[] = {"after opening", "after an add_wire", "after a paste"};
  std::string label = fmt::format("{}x{} {}, {}, ", n, n, settled ? "settled" : "as built", afters[after]);
  if (what == Frames) {
    const bool met = f.first_ms < goal_ms(n) && f.first_ms <= RATIO_GOAL * later;
    label += fmt::format("first frame; goal: first_ms < {} and first_x_later <= 2: {}", goal_ms(n),
                         met ? "met" : "MISSED");
  } else if (what == QuietFrames) {
    state.counters["laid_again"] = static_cast<double>(f.laid_again);
    const bool met = f.laid_again == 0 && f.first_ms < goal_ms(n) && later < QUIET_LATER_GOAL_MS;
    label += fmt::format("quiet frames of a block without pins; goal: laid_again 0, first_ms < {}, later_ms < {}: {}",
                         goal_ms(n), QUIET_LATER_GOAL_MS, met ? "met" : "MISSED");
  } else if (n == 100 && !settled && after == Opening) {
    label += fmt::format("first commit; goal: first_ms <= {}: {}", FIRST_COMMIT_GOAL_MS,
                         f.first_ms <= FIRST_COMMIT_GOAL_MS ? "met" : "MISSED");
  } else {
    label += "first commit";
  }
  state.SetLabel(label);
}

[[maybe_unused]] const bool registered = [] {
  const auto add = [](std::int64_t n, std::int64_t settled, std::int64_t what, std::int64_t after) {
    benchmark::RegisterBenchmark("BM_FirstFrames", BM_FirstFrames)
        ->ArgNames({"n", "settled", "what", "after"})
        ->Args({n, settled, what, after})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  for (const std::int64_t what : {Frames, Commits})
    for (const std::int64_t n : {25, 50, 100})
      for (const std::int64_t settled : {1, 0})
        for (const std::int64_t after : {Opening, AddWire, Paste}) add(n, settled, what, after);
  for (const std::int64_t n : {25, 50, 100}) add(n, 1, QuietFrames, Opening);
  return true;
}();

}  // namespace
