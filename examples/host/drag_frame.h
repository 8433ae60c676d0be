#pragma once
// One frame of a drag as the example host draws it. The engine's scene
// (editor/widget/scene.h) draws every shape at rest; a drag frame draws the
// same passes, but each dragged shape (and a dragged block's pins and
// icon) in the Moved state at its offset, so the original does not show
// where it stood, while the wires come from the presentation, where the
// frame's suppose_drag left the ones it laid again.

#include <algorithm>
#include <span>

#include "doc/id.h"
#include "editor/render/draw_context.h"
#include "editor/render/route.h"
#include "editor/shape/from_document.h"
#include "editor/shape/mode.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing.h"
#include "editor/widget/wire_ref.h"

namespace example {

namespace q = quernel;

// The state a shape is drawn in during the drag: Moved by its offset when
// dragged, else as stored.
inline q::editor::shape::ShapeMode mode_in_drag(std::span<const q::editor::widget::Move> moves,
                                                q::editor::shape::ShapeId id) {
  const auto dragged = std::find_if(moves.begin(), moves.end(), [&](const auto& move) { return move.first == id; });
  if (dragged == moves.end()) return {};
  return q::editor::shape::ShapeMode::Moved{dragged->second};
}

template <class R>
void draw_drag_frame(const q::editor::widget::Drawing& drawing, std::span<const q::editor::widget::Move> moves,
                     const q::editor::render::DrawContext<R>& ctx) {
  using q::editor::shape::ShapeId;
  const auto accents = drawing.presentation.shape_accents(drawing.scope());
  for (const auto& [id, art] : drawing.images_layer()) art.render_ng(mode_in_drag(moves, id), ctx);
  for (const auto& [id, area] : drawing.areas()) area.render_ng(mode_in_drag(moves, id), ctx);
  const auto blocks = drawing.blocks_layer();
  for (const auto& [id, block] : blocks) block.render_ng(mode_in_drag(moves, id), ctx);
  const q::doc::DocView view = drawing.read();
  for (const auto& [id, block] : blocks)
    if (!block.block->icon.is_none())
      if (const auto icon = q::editor::shape::icon_artwork(view, *id.block()))
        icon->render_ng(mode_in_drag(moves, id), ctx);
  for (const auto& [id, block] : blocks) block.render_pins_ng(accents, mode_in_drag(moves, id), ctx);
  for (const auto& [id, port] : drawing.ports_layer()) port.render_ng(accents, mode_in_drag(moves, id), ctx);
  for (const q::doc::RouteId id : drawing.scope_route_ids()) {
    const auto* geometry = drawing.presentation.route(id);
    if (geometry == nullptr) continue;
    if (const auto wire = drawing.auto_route(id))
      q::editor::render::render_route(ctx, q::editor::widget::WireRef::of(*wire).ref(), *geometry,
                                      q::editor::render::RouteLook::Plain,
                                      q::editor::render::LabelFilter::show_all());
  }
  for (const auto& [id, text] : drawing.texts_layer()) text.render_ng(mode_in_drag(moves, id), ctx);
}

}  // namespace example
