// Pointer queries inside the 50 x 50 scale sample's enclosing block (2,500
// grid blocks, 100 ports, 7,550 wires laid by the refresh):
// what lies under a pin name, a wire, a block's body and empty canvas; and
// the alignment guides of one block dragged on the 25 x 25 sample.
//
// Goals: resolve_at_pos through the scope's spatial index under 10 us at a
// pin name and at a wire (the other two are reported); shape_drag_guides
// under 200 us. The peer of a hit test is one candidate query through the
// index at the same point, which the passes over shapes start from; the
// peer of the guides is one walk over the scope's shapes, which the still
// lines are built from without an index. Both are timed in the same
// iterations.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "editor/render/draw_context.h"
#include "editor/session/scene_scale.h"
#include "editor/widget/align/align_guides.h"
#include "editor/widget/drawing.h"
#include "editor/widget/hit/hit_resolve.h"
#include "editor/widget/hit/spatial.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace {

using namespace quernel;
using editor::shape::ShapeId;
using editor::widget::Drawing;
using editor::widget::HitTarget;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The n x n grid's session, opened inside its enclosing block with every
// wire laid by the refresh, and its scope's spatial index; made once.
struct Grid {
  editor::session::Scene scene;
  editor::widget::SpatialIndex spatial;

  static Grid& of(std::uint64_t n) {
    static std::map<std::uint64_t, std::unique_ptr<Grid>> grids;
    auto& grid = grids[n];
    if (!grid) {
      auto made = editor::session::scale_scene(n);
      QUERNEL_ASSERT(made.has_value(), "the grid fits 32-bit ids");
      editor::widget::SpatialIndex spatial = editor::widget::SpatialIndex::from_drawing(made->drawing());
      grid.reset(new Grid{std::move(*made), std::move(spatial)});
    }
    return *grid;
  }

  Drawing drawing(bool indexed) {
    Drawing d = scene.drawing();
    d.spatial = indexed ? &spatial : nullptr;
    return d;
  }
};

struct Painter {
  text::Shaper shaper = [] {
    auto made = text::Shaper::create(0);
    QUERNEL_ASSERT(made.has_value(), "the first embedded face loads");
    return std::move(*made);
  }();
  paint::Theme theme = paint::Theme::stock();
  paint::Recording<text::Shaper> recording{shaper, theme.palette};
  editor::render::DrawContext<paint::Recording<text::Shaper>> ctx() { return {theme, recording}; }
};

// Grid block (25, 25) stands at (6000, 6000)-(6120, 6120); its pin b0 (West,
// slot 0) is named on row 6030 from x = 6007.5; the "sum" wire out of its s
// pin runs along y = 6030 from x = 6135 to the next block at 6225; below
// that wire, between four blocks, lies a spot nothing is drawn on.
struct Spot {
  const char* what;
  geom::Pos2 at;
};
constexpr Spot kPinName{"pin name", {6012, 6030}};
constexpr Spot kWire{"wire", {6180, 6031}};
constexpr Spot kBody{"block body", {6080, 6058}};
constexpr Spot kEmpty{"empty canvas", {6220, 6140}};

std::string expected_kind(const Spot& spot) {
  if (&spot == &kPinName) return "Pin";
  if (&spot == &kWire) return "Route";
  if (&spot == &kBody) return "Shape";
  return "none";
}

std::string kind_of(const std::optional<HitTarget>& hit) {
  if (!hit) return "none";
  if (hit->as<HitTarget::Pin>()) return "Pin";
  if (hit->as<HitTarget::Route>()) return "Route";
  if (hit->as<HitTarget::Shape>()) return "Shape";
  return editor::widget::debug_text(*hit);
}

void resolve(benchmark::State& state, const Spot& spot) {
  static Painter painter;
  const Drawing drawing = Grid::of(50).drawing(true);
  const auto ctx = painter.ctx();

  const std::optional<HitTarget> first = editor::widget::resolve_at_pos(drawing, spot.at, ctx);
  if (kind_of(first) != expected_kind(spot)) {
    state.SkipWithError(("expected " + expected_kind(spot) + ", hit " + kind_of(first)).c_str());
    return;
  }
  double mine = 0.0;
  double peer = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(editor::widget::resolve_at_pos(drawing, spot.at, ctx));
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
    start = Clock::now();
    benchmark::DoNotOptimize(drawing.shape_candidates(geom::Rect{spot.at, spot.at}));
    peer += seconds_since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["spatial_index"] = drawing.spatial != nullptr ? 1.0 : 0.0;
  state.counters["candidates_us"] = peer / n * 1e6;
  state.counters["vs_candidates"] = mine / peer;
  if (&spot == &kPinName || &spot == &kWire) state.counters["goal_us"] = 10.0;
}

void BM_ResolveAtPinName(benchmark::State& state) { resolve(state, kPinName); }
void BM_ResolveAtWire(benchmark::State& state) { resolve(state, kWire); }
void BM_ResolveAtBlockBody(benchmark::State& state) { resolve(state, kBody); }
void BM_ResolveAtEmptyCanvas(benchmark::State& state) { resolve(state, kEmpty); }

BENCHMARK(BM_ResolveAtPinName)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveAtWire)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveAtBlockBody)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResolveAtEmptyCanvas)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One grid block of the 25 x 25 sample dragged one block pitch right, so
// that its lines meet those of its row and of the next column; through the
// scope's spatial index (the still lines of the shapes in line with the
// dragged one) and without it (every shape of the scope).
void drag_guides(benchmark::State& state, bool indexed) {
  const Drawing drawing = Grid::of(25).drawing(indexed);
  const std::vector block{ShapeId::rect(doc::BlockId{2 + 12 * 25 + 12})};
  const geom::Vec2 offset{240, 0};

  std::size_t guides = 0;
  double mine = 0.0;
  double peer = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    const auto found = editor::widget::shape_drag_guides(drawing, block, offset);
    const double took = seconds_since(start);
    state.SetIterationTime(took);
    mine += took;
    guides = found.size();
    start = Clock::now();
    benchmark::DoNotOptimize(drawing.shapes());
    peer += seconds_since(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["guides"] = static_cast<double>(guides);
  state.counters["spatial_index"] = indexed ? 1.0 : 0.0;
  state.counters["shapes_walk_us"] = peer / n * 1e6;
  state.counters["vs_shapes_walk"] = mine / peer;
  state.counters["goal_us"] = 200.0;
}

void BM_ShapeDragGuidesOneBlock(benchmark::State& state) { drag_guides(state, true); }
void BM_ShapeDragGuidesOneBlockWithoutIndex(benchmark::State& state) { drag_guides(state, false); }

BENCHMARK(BM_ShapeDragGuidesOneBlock)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShapeDragGuidesOneBlockWithoutIndex)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
