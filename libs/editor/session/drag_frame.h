#pragma once
// One frame of a drag, drawn. The scene (editor/widget/scene.h) draws every
// shape at rest; a drag frame draws its passes with each dragged shape (a
// dragged block's pins and icon too) in the Moved state at its offset, so
// the shape shows where the pointer has it and no longer where it stood.
// The wires come from the presentation, where the frame's preview
// (Drawing::suppose_drag) left the ones it laid again.

#include <algorithm>
#include <optional>
#include <span>

#include "doc/id.h"
#include "editor/render/draw_context.h"
#include "editor/render/route.h"
#include "editor/shape/from_document.h"
#include "editor/shape/image.h"
#include "editor/shape/mode.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "editor/widget/scene.h"
#include "editor/widget/wires/wire_ref.h"
#include "geom/rect.h"
#include "paint/extent.h"

namespace quernel::editor::session {

// Moved by its offset when the moves name the shape, else as stored.
inline shape::ShapeMode mode_in_drag(std::span<const widget::Move> moves, shape::ShapeId id) {
  const auto dragged = std::find_if(moves.begin(), moves.end(), [&](const widget::Move& move) { return move.first == id; });
  if (dragged == moves.end()) return {};
  return shape::ShapeMode::Moved{dragged->second};
}

// Images, areas, blocks, icons, block pins, ports, wires and text boxes of
// the drawing's scope, in the scene's order, each shape in the state
// `mode_of` gives its id (a block's icon is asked as ShapeId::icon). The
// wires as the presentation holds them; the hatch over standing overlaps is
// left out while shapes are in motion. Begun as the scene's pass is, so a
// frame finds the layouts the draw before it used and records into a list
// with room for the scope and its `in_motion` shapes drawn otherwise.
template <class R, class ModeOf>
void draw_frame_in_modes(const widget::Drawing& drawing, const ModeOf& mode_of, std::size_t in_motion,
                         const render::DrawContext<R>& ctx) {
  const auto kept_blocks = drawing.shared_blocks_layer();
  const widget::Layer<shape::BlockShape>& blocks = *kept_blocks;
  widget::begin_scope_pass(drawing, blocks, ctx.renderer, in_motion);
  const presentation::ShapeAccents accents = drawing.presentation.shape_accents(drawing.scope());
  shape::DrawableAssets drawable;
  for (const auto& [id, art] : drawing.images_layer()) art.render_ng(mode_of(id), ctx, drawable);
  for (const auto& [id, area] : drawing.areas()) area.render_ng(mode_of(id), ctx);
  for (const auto& [id, block] : blocks) block.render_ng(mode_of(id), ctx);
  const doc::DocView view = drawing.read();
  for (const auto& [id, block] : blocks)
    if (const auto icon = shape::icon_artwork(view, *block.block))
      icon->render_ng(mode_of(shape::ShapeId::icon(*id.block())), ctx, drawable);
  for (const auto& [id, block] : blocks) block.render_pins_ng(accents, mode_of(id), ctx);
  for (const auto& [id, port] : drawing.ports_layer()) port.render_ng(accents, mode_of(id), ctx);
  for (const doc::RouteId id : drawing.scope_route_ids()) {
    const presentation::RouteGeometry* geometry = drawing.presentation.route(id);
    if (geometry == nullptr) continue;
    if (const auto wire = drawing.auto_route(id))
      render::render_route(ctx, widget::WireRef::of(*wire).ref(), *geometry, render::RouteLook::Plain,
                           render::LabelFilter::show_all());
  }
  for (const auto& [id, text] : drawing.texts_layer()) text.render_ng(mode_of(id), ctx);
}

// The scope with the moved shapes at their offsets: the same moves as the
// frame's suppose_drag. A dragged block's icon travels with it.
template <class R>
void draw_drag_frame(const widget::Drawing& drawing, std::span<const widget::Move> moves,
                     const render::DrawContext<R>& ctx) {
  const auto mode_of = [moves](shape::ShapeId id) {
    if (id.kind() == shape::ShapeKind::Icon) return mode_in_drag(moves, shape::ShapeId::rect(*id.block()));
    return mode_in_drag(moves, id);
  };
  // Each moved shape, and a moved block's icon.
  draw_frame_in_modes(drawing, mode_of, 2 * moves.size(), ctx);
}

// The smallest world rectangle holding what the frame draws (the dragged
// shapes where the pointer has them, the wires the preview laid), measured
// through the context's renderer; none when it draws nothing. What a host
// fits its view to during a drag: Drawing::content_bounds draws every shape
// at rest.
template <class R>
std::optional<geom::Rect> drag_frame_bounds(const widget::Drawing& drawing, std::span<const widget::Move> moves,
                                            const render::DrawContext<R>& ctx) {
  paint::Extent<R> extent(ctx.renderer);
  draw_drag_frame(drawing, moves, render::DrawContext<paint::Extent<R>>{ctx.theme, extent, 1.0f});
  return extent.bounds().rect();
}

}  // namespace quernel::editor::session
