#pragma once
// A child block of the scope as a drawable shape: its frame, labels and
// previews, its pins, and where wires attach to them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "doc/block.h"
#include "editor/presentation/accents.h"
#include "editor/render/block.h"
#include "editor/render/draw_context.h"
#include "editor/render/label.h"
#include "editor/render/lock_hint.h"
#include "editor/render/pin.h"
#include "editor/render/pin_place.h"
#include "editor/render/selection.h"
#include "editor/render/text.h"
#include "editor/shape/block_pin.h"
#include "editor/shape/mode.h"
#include "editor/shape/resize.h"
#include "editor/shape/world_rect.h"
#include "geom/grid.h"

namespace quernel::editor::shape {

struct BlockShape {
  // The block's pins, in the order they are drawn.
  std::vector<BlockPin> pins;
  const doc::Block* block = nullptr;
  // The block's own scope holds a block the document holds: a double frame.
  bool has_child_block = false;

  geom::Rect rect() const { return world_rect(block->rect); }
  std::uint32_t outline_flags() const { return render::block_outline_flags(block->role, has_child_block); }

  // Where the block lands when a corner is dragged: the dragged box on
  // whole cells, its height settled on the ladder. What the Resized state
  // draws and what a resize commits.
  geom::Rect resized_rect(const ShapeMode::Resized& resize) const {
    return render::snapped_block_resize(dragged_corner_rect(rect(), resize.corner, resize.offset), resize.corner);
  }

  // Pins built from the index stand in ascending id order, so the search
  // halves (a block of many pins is hit-tested pin by pin); a list built in
  // another order is still searched whole.
  const BlockPin* find_pin(doc::PinId id) const {
    std::size_t lo = 0;
    std::size_t hi = pins.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (pins[mid].id == id) return &pins[mid];
      if (pins[mid].id < id) lo = mid + 1;
      else hi = mid;
    }
    const auto it = std::find_if(pins.begin(), pins.end(), [id](const BlockPin& p) { return p.id == id; });
    return it == pins.end() ? nullptr : &*it;
  }

  // The smallest and largest slot offsets among the pins (0, 0 without pins).
  std::pair<std::uint32_t, std::uint32_t> slot_range() const {
    if (pins.empty()) return {0, 0};
    std::uint32_t lo = pins.front().pin->slot.offset;
    std::uint32_t hi = lo;
    for (const BlockPin& p : pins) {
      lo = std::min(lo, p.pin->slot.offset);
      hi = std::max(hi, p.pin->slot.offset);
    }
    return {lo, hi};
  }

  // Where a wire attaches to the pin when the block stands at `r`: the far
  // end of its stub, its row ridden up as far as a short block needs.
  std::optional<geom::Pos2> anchor_point_with_rect(const geom::Rect& r, doc::PinId id) const {
    const BlockPin* p = find_pin(id);
    if (p == nullptr) return std::nullopt;
    return anchor_point_at(r, p->pin->slot);
  }

  // The same for a pin standing at `slot`; the shift still counts the
  // stored slots of all the pins.
  geom::Pos2 anchor_point_at(const geom::Rect& r, doc::PinSlot slot) const {
    return anchor_point_at(r, slot, slot_range());
  }

  // The same with the block's `slot_range()` given: what a caller placing
  // every pin of the block takes once, rather than once a pin.
  static geom::Pos2 anchor_point_at(const geom::Rect& r, doc::PinSlot slot,
                                    std::pair<std::uint32_t, std::uint32_t> range) {
    const auto [lo, hi] = range;
    const std::uint32_t row = ridden_row(slot.offset, resize_pin_shift(lo, hi, r.max.y - r.min.y));
    const float x = slot.side == doc::PinSide::East ? r.max.x + render::STUB_LENGTH : r.min.x - render::STUB_LENGTH;
    return geom::Pos2{x, geom::grid::pin_row(r.min.y, row)};
  }

  // The slots that put every pin, each counted with the shift of the
  // stored slots, on the row it takes once `moved` stands at `slot` on the
  // block at `r`: moving one pin may change how far a short block rides
  // them all up. What a preview of that move supposes; the moved pin's own
  // slot alone when the shift stays.
  std::vector<std::pair<doc::PinId, doc::PinSlot>> slots_once_moved(const geom::Rect& r, doc::PinId moved,
                                                                    doc::PinSlot slot) const {
    const float h = r.max.y - r.min.y;
    const auto [lo, hi] = slot_range();
    std::uint32_t lo_after = slot.offset;
    std::uint32_t hi_after = slot.offset;
    for (const BlockPin& p : pins) {
      if (p.id == moved) continue;
      lo_after = std::min(lo_after, p.pin->slot.offset);
      hi_after = std::max(hi_after, p.pin->slot.offset);
    }
    const std::uint32_t now = resize_pin_shift(lo, hi, h);
    const std::uint32_t after = resize_pin_shift(lo_after, hi_after, h);
    if (pins.empty() || find_pin(moved) == nullptr || now == after) return {{moved, slot}};
    std::vector<std::pair<doc::PinId, doc::PinSlot>> out;
    out.reserve(pins.size());
    for (const BlockPin& p : pins) {
      const doc::PinSlot at = p.id == moved ? slot : p.pin->slot;
      // Ridden up by `now` again, the row is the row itself.
      const std::int64_t offset = std::int64_t{ridden_row(at.offset, after)} + now;
      out.emplace_back(p.id, doc::PinSlot{at.side, base::saturating_narrow<std::uint32_t>(offset)});
    }
    return out;
  }

  // The row of a pin at `offset` on a block that rides its pins up by
  // `shift`, never above the first.
  static std::uint32_t ridden_row(std::uint32_t offset, std::uint32_t shift) {
    return offset > shift ? offset - shift : 0;
  }

  // Where a wire would attach to a new pin made at `slot`, which the shift
  // counts with the pins there.
  geom::Pos2 new_pin_anchor_point(const geom::Rect& r, doc::PinSlot slot) const {
    if (pins.empty()) return anchor_point_at(r, slot, {slot.offset, slot.offset});
    const auto [lo, hi] = slot_range();
    return anchor_point_at(r, slot, {std::min(lo, slot.offset), std::max(hi, slot.offset)});
  }

  template <class R>
  void render_ng(const ShapeMode& mode, const render::DrawContext<R>& ctx) const {
    const geom::Rect r = rect();
    const render::LabelView title = render::LabelView::of(block->title);
    const render::LabelView type = render::LabelView::of(block->type_label);
    const std::uint32_t flags = outline_flags();

    if (const auto* moved = mode.as<ShapeMode::Moved>()) {
      const geom::Rect m = r.translate(moved->offset);
      ctx.renderer.stroke_rect(m, ctx.stroke(1.0f, paint::role::LIVE_OUTLINE));
      const geom::Rect s = render::snap_to_cells(m);
      render::draw_block_frame(s, title, flags, ctx);
      render::draw_block_type(s, type, ctx);
    } else if (const auto* resized = mode.as<ShapeMode::Resized>()) {
      const geom::Rect live = dragged_corner_rect(r, resized->corner, resized->offset);
      ctx.renderer.stroke_rect(live, ctx.stroke(1.0f, paint::role::LIVE_OUTLINE));
      const geom::Rect s = resized_rect(*resized);
      const paint::Stroke snapped = ctx.stroke(2.0f, paint::role::SNAPPED_OUTLINE);
      ctx.renderer.stroke_rect(s, snapped);
      if (has_child_block) ctx.renderer.stroke_rect(render::shrink(s, render::INNER_OUTLINE_INSET), snapped);
      render::draw_block_title(s, title, ctx);
      render::draw_block_type(s, type, ctx);
      render::draw_selection_frame(s, resized->corner, ctx);
      render::draw_size_readout(s, ctx);
    } else if (const auto* selected = mode.as<ShapeMode::Selected>()) {
      render::draw_block_frame(r, title, flags, ctx);
      render::draw_block_type(r, type, ctx);
      if (!selected->quiet && type.name.empty() && !type.hidden) {
        // The placeholder takes the type's offset as stored, unclamped.
        ctx.renderer.text_wrapped(render::type_anchor(type.side), render::ADD_TYPE, ctx.font(paint::FONT_TYPE),
                                  ctx.color(render::look::PLACEHOLDER),
                                  {r.min.x + type.offset, render::label_anchor_y(r, type.side)},
                                  paint::WorldPx::UNBOUNDED);
      }
      render::draw_selection_frame(r, std::nullopt, ctx);
      if (block->locked) render::draw_lock_hint(r, ctx);
    } else if (const auto* dragged = mode.as<ShapeMode::TitleDragged>()) {
      render::draw_block_frame(r, dragged_label(r, title, dragged->offset), flags, ctx);
      render::draw_block_type(r, type, ctx);
      render::draw_middle_guide(r, ctx);
    } else if (const auto* dragged_type = mode.as<ShapeMode::TypeDragged>()) {
      render::draw_block_frame(r, title, flags, ctx);
      render::draw_block_type(r, dragged_label(r, type, dragged_type->offset), ctx);
      render::draw_middle_guide(r, ctx);
    } else {
      render::draw_block_frame(r, title, flags, ctx);
      render::draw_block_type(r, type, ctx);
    }
  }

  template <class R>
  void render_pins_ng(const presentation::ShapeAccents& accents, const ShapeMode& mode,
                      const render::DrawContext<R>& ctx) const {
    // A block without pins draws nothing here but a pin drag's guide; most
    // blocks of a big scope have none, and reading their records again
    // costs a pass over memory the draw has long left.
    if (pins.empty() && !mode.as<ShapeMode::PinDragged>()) return;
    const geom::Rect r = rect();
    const auto each_pin = [&](const geom::Rect& at, float shift) {
      for (const BlockPin& p : pins) render::draw_pin(at, *p.pin, shift, render::SideOverride::Own, accents.pin(p.id), ctx);
    };

    if (const auto* moved = mode.as<ShapeMode::Moved>()) {
      each_pin(render::snap_to_cells(r.translate(moved->offset)), 0.0f);
    } else if (const auto* resized = mode.as<ShapeMode::Resized>()) {
      const geom::Rect s = resized_rect(*resized);
      const auto [lo, hi] = slot_range();
      const std::uint32_t shift = resize_pin_shift(lo, hi, s.max.y - s.min.y);
      each_pin(s, -geom::grid::LADDER_STEP * static_cast<float>(shift));
    } else if (const auto* selected = mode.as<ShapeMode::Selected>()) {
      each_pin(r, 0.0f);
      if (selected->quiet) return;
      for (const BlockPin& p : pins) {
        const bool east = p.pin->slot.side == doc::PinSide::East;
        const float row = geom::grid::pin_row(r.min.y, p.pin->slot.offset);
        render::draw_label_placeholders(east ? render::LabelAlign::Right : render::LabelAlign::Left, p.pin->name,
                                        p.pin->type_name, ctx,
                                        east ? r.max.x - render::PIN_LABEL_INSET : r.min.x + render::PIN_LABEL_INSET,
                                        row);
        if (p.pin->tag.empty() && !p.pin->tag_hidden) {
          const geom::Pos2 at = east ? geom::Pos2{r.max.x + render::TAG_GAP, row - render::TAG_LIFT}
                                     : geom::Pos2{r.min.x - render::TAG_GAP, row - render::TAG_LIFT};
          ctx.renderer.text_wrapped(east ? paint::LEFT_MIDDLE : paint::RIGHT_MIDDLE, render::ADD_TAG,
                                    ctx.font(paint::FONT_TAG), ctx.color(render::look::PLACEHOLDER), at,
                                    paint::WorldPx::UNBOUNDED);
        }
      }
    } else if (const auto* dragged = mode.as<ShapeMode::PinDragged>()) {
      for (const BlockPin& p : pins)
        if (p.id != dragged->pin) render::draw_pin(r, *p.pin, 0.0f, render::SideOverride::Own, accents.pin(p.id), ctx);
      const float cx = (r.min.x + r.max.x) / 2.0f;
      const geom::Pos2 guide[] = {{cx, r.min.y}, {cx, r.max.y}};
      ctx.renderer.path(guide, ctx.stroke(render::look::GUIDE_WIDTH, render::look::GUIDE));
      if (const BlockPin* p = find_pin(dragged->pin)) {
        const auto accent = accents.pin(p->id);
        if (dragged->target) {
          const double slots = static_cast<double>(*dragged->target) - static_cast<double>(p->pin->slot.offset);
          const auto rows_px = static_cast<float>(slots * double{geom::grid::LADDER_STEP});
          render::draw_pin(r, *p->pin, rows_px, dragged->side, accent, ctx.with_alpha(ctx.alpha / 2.0f));
        }
        render::draw_pin(r, *p->pin, dragged->dy, dragged->side, accent, ctx);
      }
    } else {
      each_pin(r, 0.0f);
    }
  }

 private:
  // A label dragged by `offset`: its side by the third of the block its
  // anchor height lands in, its offset moved along (clamped when drawn).
  static render::LabelView dragged_label(const geom::Rect& r, render::LabelView label, geom::Vec2 offset) {
    const float v = render::label_anchor_y(r, label.side) + offset.y;
    label.side = render::side_by_thirds(r, v);
    label.offset = label.offset + offset.x;
    return label;
  }
};

}  // namespace quernel::editor::shape
