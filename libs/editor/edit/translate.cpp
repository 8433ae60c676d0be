/*
 * Moves one shape by a Delta by pushing update op-codes onto a CommitBuilder. try_translate
 * switches on the shape's kind and calls one helper per kind. Each helper answers true with
 * nothing pushed for an absent record or an unchanged value. It answers false with nothing pushed
 * when a new value leaves the extent or the record could not stand. Grid-stored values take
 * delta.cells and free-pixel values take delta.px.
 */
#include "editor/edit/translate.h"

#include <optional>

#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/extent.h"
#include "editor/edit/free_pixels.h"
#include "editor/edit/standing.h"
#include "editor/shape/world_rect.h"

namespace quernel::editor::edit {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

// A zero cell vector leaves every grid-stored value where it is, so the helpers skip those writes
// and only images and icons can change.
constexpr bool moves(doc::GridVec cells) { return cells != doc::GridVec{}; }

// A record whose owner is gone cannot be written: the fold would refuse it.
bool owner_held(const doc::Document& document, doc::BlockId owner) {
  // A zero owner passes without a lookup; any other owner must still be found in the document.
  return owner.is_zero() || document.block(owner) != nullptr;
}

// Both writes are computed and checked before either is pushed, so a false answer leaves the
// builder as it was even when only the icon fails.
bool block(const doc::Document& document, doc::BlockId id, const Delta& delta, doc::CommitBuilder& builder,
           BlockStanding& standing) {
  const doc::Block* record = document.block(id);
  if (record == nullptr) return true;
  std::optional<doc::GridRect> rect;
  if (moves(delta.cells)) {
    rect = moved(record->rect, delta.cells);
    if (!rect) return false;
  }
  std::optional<doc::Icon> icon;
  if (!record->icon.is_none()) {
    const doc::ScreenRect at = shifted(record->icon.rect, delta.px);
    // An icon whose shifted rect equals the old one, as with a zero px, gets no write.
    if (at != record->icon.rect) {
      if (!in_screen_range(at)) return false;
      icon = doc::Icon{record->icon.asset, at};
    }
  }
  // Standing is asked only when something would be written, so a block the delta leaves unchanged
  // never consults it.
  if ((rect || icon) && !standing(id)) return false;
  if (rect) builder.push(doc::op::update(id, doc::BlockUpdate::Rect{*rect}));
  if (icon) builder.push(doc::op::update(id, doc::BlockUpdate::Icon{*icon}));
  return true;
}

bool port(const doc::Document& document, doc::PinId id, const Delta& delta, doc::CommitBuilder& builder) {
  const doc::Pin* record = document.pin(id);
  // A port stores only grid cells, so a pixel-only delta writes nothing for it.
  if (record == nullptr || !moves(delta.cells)) return true;
  const auto rect = moved(record->rect, delta.cells);
  if (!rect || !stands(document, id)) return false;
  builder.push(doc::op::update(id, doc::PinUpdate::Rect{*rect}));
  return true;
}

bool text(const doc::Document& document, doc::TextId id, const Delta& delta, doc::CommitBuilder& builder) {
  const doc::Text* record = document.text(id);
  if (record == nullptr || !moves(delta.cells)) return true;
  const auto pos = moved(record->pos, delta.cells);
  if (!pos || !owner_held(document, record->owner)) return false;
  builder.push(doc::op::update(id, doc::TextUpdate::Pos{*pos}));
  return true;
}

bool area(const doc::Document& document, doc::AreaId id, const Delta& delta, doc::CommitBuilder& builder) {
  const doc::Area* record = document.area(id);
  if (record == nullptr || !moves(delta.cells)) return true;
  const auto rect = moved(record->rect, delta.cells);
  if (!rect || !owner_held(document, record->owner)) return false;
  builder.push(doc::op::update(id, doc::AreaUpdate::Rect{*rect}));
  return true;
}

// Images live in free pixels, so only delta.px matters here and delta.cells is ignored.
bool image(const doc::Document& document, doc::ImageId id, const Delta& delta, doc::CommitBuilder& builder) {
  const doc::Image* record = document.image(id);
  if (record == nullptr) return true;
  const doc::ScreenRect at = shifted(record->rect, delta.px);
  if (at == record->rect) return true;
  if (!in_screen_range(at) || !owner_held(document, record->owner)) return false;
  builder.push(doc::op::update(id, doc::ImageUpdate::Rect{at}));
  return true;
}

bool icon(const doc::Document& document, doc::BlockId id, const Delta& delta, doc::CommitBuilder& builder,
          BlockStanding& standing) {
  const doc::Block* record = document.block(id);
  if (record == nullptr || record->icon.is_none()) return true;
  // The dragged icon is clamped into its block's rect in world space and brought back to screen
  // space. Dragging past the block's edge leaves the icon against that edge, and a clamp that
  // lands on the old rect pushes nothing.
  const geom::Rect dragged = shape::world_rect(shifted(record->icon.rect, delta.px));
  const doc::ScreenRect at = screen_rect(held_inside(dragged, shape::world_rect(record->rect)));
  if (at == record->icon.rect) return true;
  if (!in_screen_range(at) || !standing(id)) return false;
  builder.push(doc::op::update(id, doc::BlockUpdate::Icon{doc::Icon{record->icon.asset, at}}));
  return true;
}

}  // namespace

bool try_translate(const doc::Document& document, ShapeId shape, const Delta& delta, doc::CommitBuilder& builder) {
  BlockStanding standing(document);
  return try_translate(document, shape, delta, builder, standing);
}

// Shares `standing` across calls, so a move of many shapes asks one BlockStanding about every
// block it touches.
bool try_translate(const doc::Document& document, ShapeId shape, const Delta& delta, doc::CommitBuilder& builder,
                   BlockStanding& standing) {
  switch (shape.kind()) {
    case ShapeKind::Rect:
      return block(document, doc::BlockId{shape.number()}, delta, builder, standing);
    case ShapeKind::Port:
      return port(document, doc::PinId{shape.number()}, delta, builder);
    case ShapeKind::Text:
      return text(document, doc::TextId{shape.number()}, delta, builder);
    case ShapeKind::Area:
      return area(document, doc::AreaId{shape.number()}, delta, builder);
    case ShapeKind::Image:
      return image(document, doc::ImageId{shape.number()}, delta, builder);
    case ShapeKind::Icon:
      return icon(document, doc::BlockId{shape.number()}, delta, builder, standing);
  }
  return true;
}

// Discards the answer; a false result has already pushed nothing, so the builder holds only
// fitting writes.
void translate(const doc::Document& document, ShapeId shape, const Delta& delta, doc::CommitBuilder& builder) {
  (void)try_translate(document, shape, delta, builder);
}

}  // namespace quernel::editor::edit
