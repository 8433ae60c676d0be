#pragma once
// The n x n scale sample (n = 25: 626 blocks, 2,550 pins, 1,900 wires) with
// its wires laid as straight edges, a Roboto shaper and the stock theme:
// what the drawing benchmarks record. Built once per size.
//
// Also the shape drawing of every block, pin and wire of the document, the
// baseline that scene drawing compares with.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/assert.h"
#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "doc/grid_bridge.h"
#include "editor/presentation/presentation.h"
#include "editor/render/route.h"
#include "editor/shape/from_document.h"
#include "paint/recording.h"
#include "paint/theme.h"
#include "text/shaper.h"

namespace quernel::bench {

using Rec = paint::Recording<text::Shaper>;

struct ScaleDrawSample {
  doc::Document document;
  doc::DocIndex index;
  editor::presentation::Presentation presentation;
  paint::Theme theme = paint::Theme::stock();
  text::Shaper shaper;

  static ScaleDrawSample& get(std::uint64_t n = 25) {
    static std::map<std::uint64_t, std::unique_ptr<ScaleDrawSample>> samples;
    auto& sample = samples[n];
    if (!sample) {
      auto built = doc::fixtures::scale::build_scale(n);
      auto shaper = text::Shaper::create(0);
      QUERNEL_ASSERT(built && shaper, "the scale grid builds and face 0 is embedded");
      sample.reset(new ScaleDrawSample(std::move(*built), std::move(*shaper)));
    }
    return *sample;
  }

  doc::DocView view() const { return doc::DocView{document, index}; }

 private:
  ScaleDrawSample(doc::Document doc, text::Shaper s) : document(std::move(doc)), shaper(std::move(s)) {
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
      at = port.points_right() ? geom::Pos2{body.max.x + editor::render::STUB_LENGTH, cy}
                               : geom::Pos2{body.min.x - editor::render::STUB_LENGTH, cy};
    } else {
      const auto shape = editor::shape::block_shape(view(), pin->owner);
      if (!shape) return std::nullopt;
      const auto a = shape->anchor_point_with_rect(shape->rect(), id);
      if (!a) return std::nullopt;
      at = *a;
    }
    return doc::grid_point_of(at);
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
void draw_blocks_and_pins(const ScaleDrawSample& s, const editor::render::DrawContext<R>& ctx) {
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
void draw_wires(const ScaleDrawSample& s, const editor::render::DrawContext<R>& ctx) {
  for (const auto& [id, route] : s.document.content().routes) {
    const auto* geometry = s.presentation.route(id);
    if (geometry == nullptr) continue;
    editor::render::render_route(ctx, editor::render::RouteRef{route.get(), {}}, *geometry,
                                 editor::render::RouteLook::Plain, editor::render::LabelFilter::show_all());
  }
}

}  // namespace quernel::bench
