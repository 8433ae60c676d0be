/*
 * Draws a document area as its grid rectangle in world pixels, in whichever state the mode holds.
 * Every state goes through draw_at, which strokes a 1 px outline in the area's role and then the
 * title. A resize snaps the dragged box to whole cells, while a move draws at the raw offset. The
 * area pointer must be set before any call.
 */
#pragma once
// An area as a drawable shape: a titled outline on the grid.

#include "doc/area.h"
#include "editor/render/block.h"
#include "editor/render/draw_context.h"
#include "editor/render/label.h"
#include "editor/render/selection.h"
#include "editor/render/title_text.h"
#include "editor/shape/mode.h"
#include "editor/shape/resize.h"
#include "editor/shape/world_rect.h"

namespace quernel::editor::shape {

struct AreaShape {
  const doc::Area* area = nullptr;

  // Assumes area is non-null; every other method reaches the rectangle through here.
  geom::Rect rect() const { return world_rect(area->rect); }

  // The rectangle a corner drag shows: the dragged box on whole cells,
  // without the height ladder of blocks.
  geom::Rect resized_rect(const ShapeMode::Resized& resize) const {
    // Example with 15 px cells: a 10 by 10 area dragged by (8, -68) at its right bottom corner
    // reaches (158, 82), which snaps to (165, 75).
    return render::snap_to_cells(dragged_corner_rect(rect(), resize.corner, resize.offset));
  }

  // Accent0 outlines in role 19, the other accents in 9..16.
  paint::ColorRole outline_role() const {
    if (area->role == doc::Role::Accent0) return paint::role::AREA_ACCENT0;
    return render::look::accent_role(area->role);
  }

  template <class R>
  void draw_at(const geom::Rect& a, const render::LabelView& title, const render::DrawContext<R>& ctx) const {
    ctx.renderer.stroke_rect(a, ctx.stroke(1.0f, outline_role()));
    render::draw_block_title(a, title, ctx);
  }

  template <class R>
  void render_ng(const ShapeMode& mode, const render::DrawContext<R>& ctx) const {
    const geom::Rect r = rect();
    const render::LabelView title = render::LabelView::of(area->title);
    // A move draws at the raw offset, unsnapped, and draws no selection frame.
    if (const auto* moved = mode.as<ShapeMode::Moved>()) {
      draw_at(r.translate(moved->offset), title, ctx);
    } else if (const auto* resized = mode.as<ShapeMode::Resized>()) {
      const geom::Rect s = resized_rect(*resized);
      draw_at(s, title, ctx);
      render::draw_selection_frame(s, resized->corner, ctx);
    } else if (mode.as<ShapeMode::Selected>()) {
      draw_at(r, title, ctx);
      render::draw_selection_frame(r, std::nullopt, ctx);
    } else if (const auto* dragged = mode.as<ShapeMode::TitleDragged>()) {
      // The title may slide sideways only within the width the text leaves free, half on each
      // side; a title wider than the area gets no free space.
      const geom::Vec2 size = ctx.renderer.text_size(render::shown_title(title.name).text(), ctx.font(paint::FONT_TITLE));
      const float free = std::fmax(0.0f, r.width() - size.x);
      render::LabelView placed = title;
      placed.side = render::side_by_thirds(r, render::label_anchor_y(r, title.side) + dragged->offset.y);
      placed.offset = render::clamp_keep_nan(dragged->offset.x + title.offset, -free / 2.0f, free / 2.0f);
      draw_at(r, placed, ctx);
      render::draw_middle_guide(r, ctx);
    } else {
      draw_at(r, title, ctx);
    }
  }
};

}  // namespace quernel::editor::shape
