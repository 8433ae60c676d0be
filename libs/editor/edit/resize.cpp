/*
 * Gives one shape of a document a new box, choosing per kind how the box becomes stored
 * coordinates: grid cells for blocks, areas and text, left edge and width for a port body, screen
 * pixels for images and icons. Each helper reads the current record from the view and returns
 * without pushing when the target is absent, unchanged, out of range or not writable; otherwise it
 * pushes update ops to the CommitBuilder. resize dispatches on ResizeTarget::Kind,
 * ResizeTarget::of maps a shape id to its target, and debug_text names a target for test messages.
 */
#include "editor/edit/resize.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/grid_bridge.h"
#include "doc/op_codes.h"
#include "editor/edit/extent.h"
#include "editor/edit/free_pixels.h"
#include "editor/edit/pin_slots.h"
#include "editor/edit/standing.h"
#include "editor/shape/resize.h"
#include "editor/shape/world_rect.h"
#include "geom/grid.h"

namespace quernel::editor::edit {
namespace {

// A record whose owner is gone cannot be written: the fold would refuse it.
bool owner_held(const doc::Document& document, doc::BlockId owner) {
  // Owner zero is the root, which counts as held without a lookup.
  return owner.is_zero() || document.block(owner) != nullptr;
}


// Every check that can refuse runs before the first push, so a refused resize leaves the builder
// untouched; pin, rect and icon updates are then pushed in that order.
void block(const doc::DocView& view, doc::BlockId id, const geom::Rect& box, doc::CommitBuilder& builder) {
  const doc::Block* record = view.doc.block(id);
  // A block whose owner is missing, or that names itself as owner, fails stands and is left alone,
  // as the tests show.
  if (record == nullptr || !stands(view.doc, id)) return;
  const doc::GridRect rect = doc::grid_rect_of(box);
  if (!in_extent(rect)) return;

  // Stays empty unless the icon's rect actually changes, so an unmoved icon writes nothing.
  std::optional<doc::Icon> icon;
  if (!record->icon.is_none()) {
    // The new icon place is derived from its old rect, the old block rect and the new one, all in
    // world pixels.
    const geom::Rect moved = shape::icon_rect_after_resize(shape::world_rect(record->icon.rect),
                                                           shape::world_rect(record->rect), shape::world_rect(rect));
    const doc::ScreenRect at = screen_rect(moved);
    if (at != record->icon.rect) {
      // An icon that would leave the screen range abandons the whole resize, not just the icon
      // write.
      if (!in_screen_range(at)) return;
      icon = doc::Icon{record->icon.asset, at};
    }
  }

  // The pins ride up together, keeping their span, as far as the new height
  // needs and the free rows above the first pin allow.
  const auto pins = owned_pins_ordered(view.doc, view.index, id);
  if (!pins.empty()) {
    // Only the extremes matter: the shift keeps the span between the lowest and highest offsets.
    const auto [lowest, highest] = std::ranges::minmax(
        pins, {}, [](const auto& entry) { return entry.second->slot.offset; });
    // For example, shrinking a 16-cell block with pins at 2 and 4 to 60 px gives a shift of 2,
    // moving them to 0 and 2.
    const std::uint32_t shift = shape::resize_pin_shift(
        lowest.second->slot.offset, highest.second->slot.offset, geom::grid::cells_to_px(rect.size.h));
    if (shift != 0) {
      // Every pin moves by the same amount, so their order is kept and pins that shared a slot
      // keep sharing it.
      for (const auto& [pin_id, pin] : pins)
        builder.push(doc::op::update(pin_id, doc::PinUpdate::Slot{{pin->slot.side, pin->slot.offset - shift}}));
    }
  }
  // A box that rounds to the current cells writes no rect update.
  if (rect != record->rect) builder.push(doc::op::update(id, doc::BlockUpdate::Rect{rect}));
  if (icon) builder.push(doc::op::update(id, doc::BlockUpdate::Icon{*icon}));
}

void pin(const doc::DocView& view, doc::PinId id, const geom::Rect& box, doc::CommitBuilder& builder) {
  const doc::Pin* record = view.doc.pin(id);
  if (record == nullptr) return;
  // Only the left edge and the width follow the box; the body keeps its row.
  const doc::GridRect rect{{geom::grid::cells_of(box.min.x), record->rect.top_left.y},
                           {geom::grid::cells_of<std::uint32_t>(box.max.x - box.min.x), 2}};
  // The rebuilt rect has height 2, so a body of another height changes even when the x span
  // matches; a reversed box gives a negative width, which the tests show becomes 0 cells.
  if (rect == record->rect || !in_extent(rect) || !stands(view.doc, id)) return;
  builder.push(doc::op::update(id, doc::PinUpdate::Rect{rect}));
}

void area(const doc::DocView& view, doc::AreaId id, const geom::Rect& box, doc::CommitBuilder& builder) {
  const doc::Area* record = view.doc.area(id);
  if (record == nullptr) return;
  const doc::GridRect rect = doc::grid_rect_of(box);
  // A corner-reversed box comes out of grid_rect_of normalised, as the area tests show, and the
  // owner must still exist.
  if (rect == record->rect || !in_extent(rect) || !owner_held(view.doc, record->owner)) return;
  builder.push(doc::op::update(id, doc::AreaUpdate::Rect{rect}));
}

void image(const doc::DocView& view, doc::ImageId id, const geom::Rect& box, doc::CommitBuilder& builder) {
  const doc::Image* record = view.doc.image(id);
  if (record == nullptr) return;
  // Normalised first, so a reversed box never stores a negative size.
  const doc::ScreenRect rect = screen_rect(normalised(box));
  if (rect == record->rect || !in_screen_range(rect) || !owner_held(view.doc, record->owner)) return;
  builder.push(doc::op::update(id, doc::ImageUpdate::Rect{rect}));
}

void icon(const doc::DocView& view, doc::BlockId id, const geom::Rect& box, doc::CommitBuilder& builder) {
  const doc::Block* record = view.doc.block(id);
  if (record == nullptr || record->icon.is_none()) return;
  // Normalised, then held inside the block's world rect, before conversion to screen coordinates.
  const doc::ScreenRect rect = screen_rect(held_inside(normalised(box), shape::world_rect(record->rect)));
  if (rect == record->icon.rect || !in_screen_range(rect) || !stands(view.doc, id)) return;
  builder.push(doc::op::update(id, doc::BlockUpdate::Icon{doc::Icon{record->icon.asset, rect}}));
}

void text(const doc::DocView& view, doc::TextId id, const geom::Rect& box, doc::CommitBuilder& builder) {
  const doc::Text* record = view.doc.text(id);
  if (record == nullptr) return;
  // The height follows the text; only the corner and the width are given.
  const doc::GridPoint pos = doc::grid_point_of(box.min);
  // A width that rounds to zero cells is raised to 1, since the stored width must be nonzero.
  const std::uint32_t width = std::max(geom::grid::cells_of<std::uint32_t>(box.max.x - box.min.x), 1u);
  if (!in_extent(pos) || !size_in_extent(width) || !owner_held(view.doc, record->owner)) return;
  if (pos != record->pos) builder.push(doc::op::update(id, doc::TextUpdate::Pos{pos}));
  // A text with no stored width reads as 0 here, so any resize of it writes a width.
  const std::uint32_t stored = record->width ? record->width->get() : 0;
  if (width != stored) builder.push(doc::op::update(id, doc::TextUpdate::Width{doc::NonZeroU32::make(width)}));
}

std::string_view kind_name(ResizeTarget::Kind kind) {
  switch (kind) {
    case ResizeTarget::Kind::Block: return "Block";
    case ResizeTarget::Kind::Pin: return "Pin";
    case ResizeTarget::Kind::Area: return "Area";
    case ResizeTarget::Kind::Image: return "Image";
    case ResizeTarget::Kind::Icon: return "Icon";
    case ResizeTarget::Kind::Text: return "Text";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

std::string id_text(ResizeTarget target) {
  switch (target.kind) {
    case ResizeTarget::Kind::Block:
    // An icon target is named by its block's id.
    case ResizeTarget::Kind::Icon: return doc::display_text(doc::BlockId{target.number});
    case ResizeTarget::Kind::Pin: return doc::display_text(doc::PinId{target.number});
    case ResizeTarget::Kind::Area: return doc::display_text(doc::AreaId{target.number});
    case ResizeTarget::Kind::Image: return doc::display_text(doc::ImageId{target.number});
    case ResizeTarget::Kind::Text: return doc::display_text(doc::TextId{target.number});
  }
  return "?";
}

}  // namespace

ResizeTarget ResizeTarget::of(shape::ShapeId id) {
  switch (id.kind()) {
    case shape::ShapeKind::Rect: return block(doc::BlockId{id.number()});
    case shape::ShapeKind::Port: return pin(doc::PinId{id.number()});
    case shape::ShapeKind::Text: return text(doc::TextId{id.number()});
    case shape::ShapeKind::Area: return area(doc::AreaId{id.number()});
    case shape::ShapeKind::Image: return image(doc::ImageId{id.number()});
    case shape::ShapeKind::Icon: return icon(doc::BlockId{id.number()});
  }
  // A value outside the listed kinds falls back to a block target.
  return block(doc::BlockId{id.number()});
}

std::string debug_text(ResizeTarget target) { return fmt::format("{}({})", kind_name(target.kind), id_text(target)); }

void resize(const doc::DocView& view, ResizeTarget target, const geom::Rect& box, doc::CommitBuilder& builder) {
  switch (target.kind) {
    case ResizeTarget::Kind::Block: return block(view, doc::BlockId{target.number}, box, builder);
    case ResizeTarget::Kind::Pin: return pin(view, doc::PinId{target.number}, box, builder);
    case ResizeTarget::Kind::Area: return area(view, doc::AreaId{target.number}, box, builder);
    case ResizeTarget::Kind::Image: return image(view, doc::ImageId{target.number}, box, builder);
    case ResizeTarget::Kind::Icon: return icon(view, doc::BlockId{target.number}, box, builder);
    case ResizeTarget::Kind::Text: return text(view, doc::TextId{target.number}, box, builder);
  }
}

}  // namespace quernel::editor::edit
