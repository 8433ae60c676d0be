#pragma once
// A free text box as a drawable shape.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "doc/grid.h"
#include "doc/text.h"
#include "editor/render/block.h"
#include "editor/render/draw_context.h"
#include "editor/render/selection.h"
#include "editor/render/text_box.h"
#include "editor/shape/mode.h"
#include "editor/shape/resize.h"
#include "geom/grid.h"

namespace quernel::editor::shape {

inline constexpr float ANCHOR_DISC_RADIUS = 4.5f;

struct TextShape {
  const doc::Text* text = nullptr;
  // The measured extent, while the cache holds one for this text and width.
  std::optional<doc::GridSize> extent;

  geom::Pos2 top_left() const {
    return {geom::grid::cells_to_px(text->pos.x), geom::grid::cells_to_px(text->pos.y)};
  }
  geom::Rect rect() const { return render::box_rect(extent, text->text, text->width, top_left()); }

  // Where a corner drag puts the box: its left, top and right edges are
  // those of this rectangle, the dragged box on whole cells (at least one
  // cell wide once drawn); the height drawn follows the text.
  geom::Rect resized_rect(const ShapeMode::Resized& resize) const {
    return render::snap_to_cells(dragged_corner_rect(rect(), resize.corner, resize.offset));
  }

  // The outline's role: Accent0 uses role 18, the other accents 9..16.
  paint::ColorRole outline_role() const {
    if (text->role == doc::Role::Accent0) return paint::role::TEXT_BOX_ACCENT0;
    return render::look::accent_role(text->role);
  }

  template <class R>
  void render_ng(const ShapeMode& mode, const render::DrawContext<R>& ctx) const {
    if (mode.as<ShapeMode::Hidden>()) return;
    const geom::Rect r = rect();
    const paint::Stroke outline = ctx.stroke(1.0f, outline_role());
    if (const auto* moved = mode.as<ShapeMode::Moved>()) {
      const geom::Rect m = r.translate(moved->offset);
      ctx.renderer.stroke_rect(m, outline);
      render::draw_text(text->text, text->width, ctx, m.min);
      ctx.renderer.disc(m.min, paint::Stroke{0.0f, paint::Color{paint::NO_PALETTE_INDEX, ctx.alpha}},
                        ANCHOR_DISC_RADIUS, ctx.color(paint::role::LIVE_OUTLINE));
      return;
    }
    if (const auto* resized = mode.as<ShapeMode::Resized>()) {
      const geom::Rect placed = resized_rect(*resized);
      const float left = placed.min.x;
      const float top = placed.min.y;
      const std::uint32_t cells = std::max(geom::grid::cells_of<std::uint32_t>(placed.max.x - left), 1u);
      const render::BoxWidth width = doc::NonZeroU32::make(cells);
      const paint::FontSpec& font = ctx.font(paint::FONT_TITLE);
      const render::ShownText shown = render::ShownText::lay_out(font, ctx.renderer, text->text, width);
      const doc::GridSize measured =
          render::box_extent(shown.size, render::zero_width(font, ctx.renderer), width);
      const geom::Rect snapped = render::box_rect(measured, text->text, width, {left, top});
      ctx.renderer.stroke_rect(snapped, outline);
      render::draw_text(text->text, width, ctx, snapped.min);
      render::draw_selection_frame(snapped, resized->corner, ctx);
      return;
    }
    ctx.renderer.stroke_rect(r, outline);
    render::draw_text(text->text, text->width, ctx, r.min);
    if (mode.as<ShapeMode::Selected>()) render::draw_selection_frame(r, std::nullopt, ctx);
  }
};

}  // namespace quernel::editor::shape
