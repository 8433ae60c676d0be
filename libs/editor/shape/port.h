#pragma once
// A boundary port of the scope (a pin of the scope's own block seen from
// inside) as a drawable shape.

#include <optional>

#include "doc/pin.h"
#include "editor/presentation/accents.h"
#include "editor/render/block.h"
#include "editor/render/draw_context.h"
#include "editor/render/hit_test.h"
#include "editor/render/port.h"
#include "editor/render/selection.h"
#include "editor/render/text.h"
#include "editor/shape/mode.h"
#include "editor/shape/resize.h"
#include "editor/shape/world_rect.h"

namespace quernel::editor::shape {

struct PortShape {
  const doc::Pin* pin = nullptr;
  doc::PinId id;

  geom::Rect body() const { return world_rect(pin->rect); }
  bool points_right() const { return render::port_points_right(*pin); }

  // The body a corner drag shows: the dragged box on whole cells.
  geom::Rect resized_rect(const ShapeMode::Resized& resize) const {
    return render::snap_to_cells(dragged_corner_rect(body(), resize.corner, resize.offset));
  }

  // Where a wire attaches when the body stands at `r`: the far end of the
  // stub at the tip, level with the middle of a two-cell body.
  geom::Pos2 anchor_point_with_rect(const geom::Rect& r) const {
    const float x = points_right() ? r.max.x + render::STUB_LENGTH : r.min.x - render::STUB_LENGTH;
    return {x, r.min.y + geom::GRID_SIZE};
  }

  // The box of the port's name (or "Add name"), centred on its label point.
  template <class R>
  std::optional<geom::Rect> pin_text_rect(doc::PinId which, const render::DrawContext<R>& ctx) const {
    if (which != id) return std::nullopt;
    const geom::Vec2 size =
        ctx.renderer.text_size(render::first_line_or(pin->name, render::ADD_NAME), ctx.font(paint::FONT_PIN_NAME));
    return render::port_name_rect_sized(body(), points_right(), size);
  }

  template <class R>
  void render_ng(const presentation::ShapeAccents&, const ShapeMode& mode, const render::DrawContext<R>& ctx) const {
    const geom::Rect b = body();
    const bool right = points_right();
    const auto preview = [&](const geom::Rect& live, const geom::Rect& s) {
      render::draw_port_outline(live, right, paint::role::NONE, paint::role::LIVE_OUTLINE, ctx);
      render::draw_port_outline(s, right, paint::role::SNAPPED_FILL, paint::role::SNAPPED_OUTLINE, ctx);
      const geom::Pos2 at = render::port_label_pos(s, right);
      render::draw_pin_labels(render::LabelAlign::Center, pin->name, pin->type_name, ctx, at.x, at.y);
    };
    const auto whole = [&] {
      render::draw_port(b, right, pin->name, pin->type_name, pin->tag, pin->tag_hidden, pin->dir,
                        render::port_accent_role(pin->port_accent), ctx);
    };

    if (const auto* moved = mode.as<ShapeMode::Moved>()) {
      const geom::Rect live = b.translate(moved->offset);
      preview(live, render::snap_to_cells(live));
    } else if (const auto* resized = mode.as<ShapeMode::Resized>()) {
      const geom::Rect live = dragged_corner_rect(b, resized->corner, resized->offset);
      const geom::Rect s = resized_rect(*resized);
      preview(live, s);
      render::draw_selection_frame(s, resized->corner, ctx);
    } else if (const auto* selected = mode.as<ShapeMode::Selected>()) {
      whole();
      if (!selected->quiet) {
        const geom::Pos2 at = render::port_label_pos(b, right);
        render::draw_label_placeholders(render::LabelAlign::Center, pin->name, pin->type_name, ctx, at.x, at.y);
        if (pin->tag.empty() && !pin->tag_hidden)
          render::draw_port_tag(b, right, render::ADD_TAG, render::look::PLACEHOLDER, ctx);
      }
      render::draw_selection_frame(b, std::nullopt, ctx);
    } else {
      whole();
    }
  }
};

}  // namespace quernel::editor::shape
