#pragma once
// The scene of the current scope, drawn in nine passes so that later ones
// lie over earlier ones: pictures, areas, block bodies, block icons, block
// pins, the scope's own ports, wires, text boxes, and last a hatch over
// every place where two blocks or ports already overlap. Every shape is
// drawn at rest (no selection, hover or preview).
//
// The passes read the scope through the drawing (the gesture's prediction
// while it is current) and read the presentation as the caller last
// refreshed it: accents, wire geometry and text extents are never refreshed
// here. One routine serves every renderer: a `Recording` for the display
// list a host paints, an `Extent` for the bounds of the content.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/grid.h"
#include "editor/edit/move_conflicts.h"
#include "editor/presentation/presentation.h"
#include "editor/render/draw_context.h"
#include "editor/render/route.h"
#include "editor/shape/from_document.h"
#include "editor/shape/image.h"
#include "editor/shape/mode.h"
#include "editor/widget/drawing.h"
#include "editor/widget/scene_hatch.h"
#include "editor/widget/wires/wire_ref.h"
#include "geom/rect.h"
#include "paint/extent.h"
#include "paint/recording.h"
#include "paint/renderer.h"
#include "paint/theme.h"
#include "trace/trace.h"

namespace quernel::editor::widget {

inline constexpr std::string_view SCENE_TARGET = "quernel_editor::widget::scene";

// The hatch over standing overlaps: a thin line in the warning red at 60 %.
inline constexpr paint::ColorRole HATCH_ROLE{56};
inline constexpr float HATCH_WIDTH = 1.0f;
// Operations reserved in the display list for each shape of the scope: a
// block with its pins takes about three a shape, a text box or an area two.
// Room reserved and never used is not free: past the allocator's mapping
// threshold (32 MB) a list is mapped afresh every frame and faults in as it
// fills, where one within it reuses the memory of the frame before.
inline constexpr std::size_t OPS_PER_SHAPE = 3;
// And beyond those, for each shape a frame draws in motion (dragged or
// resized), what it draws of its live outline, snapped rectangle, handles
// and readout: the list of a scope that fills its room exactly is not
// moved whole for one more operation.
inline constexpr std::size_t OPS_PER_SHAPE_IN_MOTION = 16;
// Every scope pass keeps that room for at least this many shapes in motion,
// the scene's too: a drag frame's list is then no larger than the scene's
// before it and takes up the memory that list left, where one a few
// operations larger would be mapped and faulted in afresh.
inline constexpr std::size_t ROOM_IN_MOTION = 16;

// Begins a pass over the drawing's whole scope through the renderer, as
// every routine that draws the scope does (the scene, a drag or resize
// frame): the layouts the pass uses stay cached, however many the scope
// holds, and a recording's display list gets room for a few operations a
// shape, one a wire label and more for the shapes in motion, so that it is
// not moved as it grows.
// `blocks` is the drawing's blocks layer, which the pass draws.
template <class R>
void begin_scope_pass(const Drawing& drawing, const Layer<shape::BlockShape>& blocks, R& renderer,
                      std::size_t in_motion = 0) {
  paint::begin_pass(renderer);
  paint::reserve_ops(renderer, OPS_PER_SHAPE * drawing.scope_shape_count(blocks) + drawing.scope_route_label_count() +
                                   OPS_PER_SHAPE_IN_MOTION * std::max(in_motion, ROOM_IN_MOTION));
}

namespace scene_detail {

// One pass, inside its span.
template <class Pass>
void pass(std::string_view name, Pass&& draw) {
  const trace::Span span(trace::Level::Info, SCENE_TARGET, name);
  std::forward<Pass>(draw)();
}

}  // namespace scene_detail

// Draws the drawing's current scope pass by pass through the context.
template <class R>
void draw_scene(const Drawing& drawing, const render::DrawContext<R>& ctx) {
  using scene_detail::pass;
  // Read by passes 3, 4, 5 and 9, then 6 and 9.
  const auto kept_blocks = drawing.shared_blocks_layer();
  const Layer<shape::BlockShape>& blocks = *kept_blocks;
  Layer<shape::PortShape> ports;
  begin_scope_pass(drawing, blocks, ctx.renderer);
  const shape::ShapeMode plain;
  const presentation::ShapeAccents accents = drawing.presentation.shape_accents(drawing.scope());
  // Read by passes 1 and 4.
  shape::DrawableAssets drawable;

  pass("pass_images", [&] {
    for (const auto& [id, art] : drawing.images_layer()) art.render_ng(plain, ctx, drawable);
  });
  pass("pass_areas", [&] {
    for (const auto& [id, area] : drawing.areas()) area.render_ng(plain, ctx);
  });
  pass("pass_block_bodies", [&] {
    for (const auto& [id, block] : blocks) block.render_ng(plain, ctx);
  });
  pass("pass_icons", [&] {
    const doc::DocView view = drawing.read();
    for (const auto& [id, block] : blocks)
      if (const auto icon = shape::icon_artwork(view, *block.block)) icon->render_ng(plain, ctx, drawable);
  });
  pass("pass_block_pins", [&] {
    for (const auto& [id, block] : blocks) block.render_pins_ng(accents, plain, ctx);
  });
  pass("pass_ports", [&] {
    ports = drawing.ports_layer();
    for (const auto& [id, port] : ports) port.render_ng(accents, plain, ctx);
  });
  pass("pass_routes", [&] {
    for (const doc::RouteId id : drawing.scope_route_ids()) {
      const presentation::RouteGeometry* geometry = drawing.presentation.route(id);
      if (geometry == nullptr) continue;
      if (const auto wire = drawing.auto_route(id))
        render::render_route(ctx, WireRef::of(*wire).ref(), *geometry, render::RouteLook::Plain,
                             render::LabelFilter::show_all());
    }
  });
  pass("pass_texts", [&] {
    for (const auto& [id, text] : drawing.texts_layer()) text.render_ng(plain, ctx);
  });
  pass("pass_standing_conflicts", [&] {
    std::vector<doc::GridRect> rects;
    rects.reserve(blocks.size() + ports.size());
    // The blocks where they stand, kept flat with the layer, where it is
    // this one (not read again from each record).
    const std::optional<edit::StandingBlocks> standing = drawing.standing_blocks(drawing.read().doc);
    if (standing && standing->blocks.size() == blocks.size()) {
      for (const edit::StandingBlock& block : standing->blocks) rects.push_back(block.rect);
    } else {
      for (const auto& [id, block] : blocks) rects.push_back(block.block->rect);
    }
    for (const auto& [id, port] : ports) rects.push_back(port.pin->rect);
    const auto overlaps = edit::standing_conflicts(rects, HATCH_LINE_BUDGET);
    const paint::Stroke stroke = ctx.stroke(HATCH_WIDTH, HATCH_ROLE);
    for (const HatchLine& line : hatch_lines(overlaps)) {
      const geom::Pos2 points[] = {line.from, line.to};
      ctx.renderer.path(points, stroke);
    }
  });
}

// The scope's display list, recorded at the view, scale and pan given,
// with text laid out by `layout`.
template <paint::TextLayout L>
paint::Recording<L> record_scene(const Drawing& drawing, const paint::Theme& theme, const L& layout,
                                 paint::View view = {}, float scale = 1.0f, geom::Vec2 pan = {}) {
  paint::Recording<L> recording(layout, theme.palette, view, scale, pan);
  draw_scene(drawing, render::DrawContext<paint::Recording<L>>{theme, recording, 1.0f});
  return recording;
}

template <class R>
std::optional<geom::Rect> Drawing::content_bounds(const render::DrawContext<R>& ctx) const {
  // Measured through the caller's renderer; its context's alpha is not used.
  paint::Extent<R> extent(ctx.renderer);
  draw_scene(*this, render::DrawContext<paint::Extent<R>>{ctx.theme, extent, 1.0f});
  return extent.bounds().rect();
}

}  // namespace quernel::editor::widget
