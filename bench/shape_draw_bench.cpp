// Recording the blocks and pins of the 25 x 25 scale sample (626 blocks,
// 2,550 pins), with and without its 1,900 wires laid as straight edges,
// into a display list and into a bounds-only extent. The text layout cache
// is warm: every frame after the first draws texts it has laid out before.

// GCC 12 reports moves of display-list variants it cannot see through as
// possibly uninitialized; the ops are built whole before they are moved.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "doc/numeric.h"
#include "editor/presentation/presentation.h"
#include "editor/render/route.h"
#include "editor/shape/from_document.h"
#include "paint/extent.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace {

using namespace quernel;
using Rec = paint::Recording<text::Shaper>;

struct Sample {
  doc::Document document;
  doc::DocIndex index;
  editor::presentation::Presentation presentation;
  paint::Theme theme = paint::Theme::stock();
  text::Shaper shaper;

  static Sample& get() {
    static Sample sample = [] {
      auto built = doc::fixtures::scale::build_scale(25);
      auto shaper = text::Shaper::create(0);
      if (!built || !shaper) std::abort();
      return Sample(std::move(*built), std::move(*shaper));
    }();
    return sample;
  }

  doc::DocView view() const { return doc::DocView{document, index}; }

 private:
  Sample(doc::Document doc, text::Shaper s) : document(std::move(doc)), shaper(std::move(s)) {
    index = doc::DocIndex::of(document);
    presentation.refresh_accents(document);
    lay_straight_wires();
  }

  // Where a wire ends on a pin: the far end of a block pin's stub, in cells,
  // or the tip of a port's stub when the wire runs inside the pin's block.
  std::optional<doc::GridPoint> anchor(doc::PinId id, doc::BlockId scope) const {
    const doc::Pin* pin = document.pin(id);
    if (pin == nullptr) return std::nullopt;
    geom::Pos2 at;
    if (pin->owner == scope) {
      const editor::shape::PortShape port{pin, id};
      const geom::Rect body = port.body();
      const float cy = (body.min.y + body.max.y) / 2.0f;
      at = port.points_right() ? geom::Pos2{body.max.x + 15.0f, cy} : geom::Pos2{body.min.x - 15.0f, cy};
    } else {
      const auto shape = editor::shape::block_shape(view(), pin->owner);
      if (!shape) return std::nullopt;
      const auto a = shape->anchor_point_with_rect(shape->rect(), id);
      if (!a) return std::nullopt;
      at = *a;
    }
    return doc::GridPoint{doc::saturating_round<std::int32_t>(at.x / 15.0f),
                          doc::saturating_round<std::int32_t>(at.y / 15.0f)};
  }

  // Horizontal, then vertical: the wire geometry a router would refine.
  void lay_straight_wires() {
    for (const auto& [id, route] : document.content().routes) {
      const auto from = anchor(route->from, route->owner);
      const auto to = anchor(route->to, route->owner);
      if (!from || !to) continue;
      std::vector<doc::GridPoint> cells{*from};
      if (from->x != to->x && from->y != to->y) cells.push_back({to->x, from->y});
      cells.push_back(*to);
      presentation.routes.geometry[id] = editor::presentation::RouteGeometry::through(cells);
    }
  }
};

template <class R>
void draw_blocks_and_pins(const Sample& s, const editor::render::DrawContext<R>& ctx) {
  const doc::DocView view = s.view();
  for (const auto& [id, record] : s.document.blocks()) {
    const auto shape = editor::shape::block_shape(view, id);
    const std::optional<doc::BlockId> scope =
        record->parent == doc::ROOT ? std::nullopt : std::optional<doc::BlockId>(record->parent);
    shape->render_ng(editor::shape::ShapeMode::Plain{}, ctx);
    shape->render_pins_ng(s.presentation.shape_accents(scope), editor::shape::ShapeMode::Plain{}, ctx);
  }
}

template <class R>
void draw_wires(const Sample& s, const editor::render::DrawContext<R>& ctx) {
  for (const auto& [id, route] : s.document.content().routes) {
    const auto* geometry = s.presentation.route(id);
    if (geometry == nullptr) continue;
    editor::render::render_route(ctx, editor::render::RouteRef{route.get(), {}}, *geometry,
                                 editor::render::RouteLook::Plain, editor::render::LabelFilter::show_all());
  }
}

void BM_RecordBlocksAndPins(benchmark::State& state) {
  const Sample& s = Sample::get();
  std::size_t ops = 0;
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    draw_blocks_and_pins(s, editor::render::DrawContext<Rec>{s.theme, recording, 1.0f});
    ops = recording.ops().size();
    benchmark::DoNotOptimize(recording.ops().data());
  }
  state.counters["ops"] = static_cast<double>(ops);
}
BENCHMARK(BM_RecordBlocksAndPins)->Unit(benchmark::kMillisecond);

void BM_ExtentBlocksAndPins(benchmark::State& state) {
  const Sample& s = Sample::get();
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    paint::Extent<Rec> extent(recording);
    draw_blocks_and_pins(s, editor::render::DrawContext<paint::Extent<Rec>>{s.theme, extent, 1.0f});
    benchmark::DoNotOptimize(extent.bounds());
  }
}
BENCHMARK(BM_ExtentBlocksAndPins)->Unit(benchmark::kMillisecond);

void BM_RecordBlocksPinsAndWires(benchmark::State& state) {
  const Sample& s = Sample::get();
  std::size_t ops = 0;
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    const editor::render::DrawContext<Rec> ctx{s.theme, recording, 1.0f};
    draw_blocks_and_pins(s, ctx);
    draw_wires(s, ctx);
    ops = recording.ops().size();
    benchmark::DoNotOptimize(recording.ops().data());
  }
  state.counters["ops"] = static_cast<double>(ops);
}
BENCHMARK(BM_RecordBlocksPinsAndWires)->Unit(benchmark::kMillisecond);

void BM_ExtentBlocksPinsAndWires(benchmark::State& state) {
  const Sample& s = Sample::get();
  for (auto _ : state) {
    Rec recording(s.shaper, s.theme.palette);
    paint::Extent<Rec> extent(recording);
    const editor::render::DrawContext<paint::Extent<Rec>> ctx{s.theme, extent, 1.0f};
    draw_blocks_and_pins(s, ctx);
    draw_wires(s, ctx);
    benchmark::DoNotOptimize(extent.bounds());
  }
}
BENCHMARK(BM_ExtentBlocksPinsAndWires)->Unit(benchmark::kMillisecond);

}  // namespace
