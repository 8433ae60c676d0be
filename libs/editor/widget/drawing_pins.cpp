// The drawing's pin edits: slots (no lock consulted), tags (held by the
// lock of the pin's block) and new boundary ports (held by the scope's).

#include <string>
#include <vector>

#include "editor/edit/create_pin.h"
#include "editor/edit/material_pin.h"
#include "editor/edit/naming.h"
#include "editor/edit/pin_slots.h"
#include "editor/edit/scope.h"
#include "editor/edit/standing.h"
#include "editor/gesture/edit_names.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::widget {

void Drawing::nudge_pins(std::span<const doc::PinId> pins, std::int32_t delta) {
  author(gesture::edit_name::NUDGE_PINS, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::nudge_pins(view, pins, delta, builder);
  });
}

bool Drawing::can_relocate_pins(std::span<const edit::PinPlacement> placements) const {
  return edit::relocation_fits(read(), placements);
}

bool Drawing::relocate_pins(std::span<const edit::PinPlacement> placements) {
  const bool fits = can_relocate_pins(placements);
  author(gesture::edit_name::RELOCATE_PINS, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::relocate(view, placements, builder);
  });
  return fits;
}

void Drawing::flip_block_vertical(doc::BlockId block) {
  author(gesture::edit_name::FLIP_BLOCK_VERTICAL, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::flip_vertical(view, block, builder);
  });
}

void Drawing::flip_shape_pins(shape::ShapeId target) {
  // Only a block's pins and a port can flip; other shapes decline.
  std::optional<edit::FlipTarget> flipped;
  if (target.kind() == shape::ShapeKind::Rect) flipped = *target.block();
  else if (const auto pin = target.port()) flipped = *pin;
  author(gesture::edit_name::FLIP_SHAPE_PINS, [&](doc::DocView view, doc::CommitBuilder& builder) {
    if (flipped) edit::flip_pins(view, *flipped, builder);
  });
}

void Drawing::move_pin_snapped(doc::PinId pin, doc::PinSlot slot) {
  author(gesture::edit_name::MOVE_PIN_SNAPPED, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::move_pin(view, pin, slot.offset, slot.side, builder);
  });
}

void Drawing::set_pin_tag(doc::PinId pin, std::string_view tag) {
  author(gesture::edit_name::SET_PIN_TAG, [&](doc::DocView view, doc::CommitBuilder& builder) {
    const auto proof = edit::MaterialPin::of(view.doc, pin);
    if (proof && edit::stands(view.doc, pin)) edit::set_tag(view.doc, *proof, tag, builder);
  });
}

std::optional<doc::PinId> Drawing::add_port_auto_named(geom::Pos2 first, geom::Pos2 opposite) {
  const std::optional<doc::PinId> id = gesture.mint<doc::PinKind>(document);
  const edit::Scope here = edit_scope();
  const geom::Rect box{first, opposite};
  author(gesture::edit_name::ADD_PORT_AUTO_NAMED, [&](doc::DocView view, doc::CommitBuilder& builder) {
    const auto proof = edit::UnlockedScope::of(view.doc, here);
    if (id && proof) edit::port(view, *proof, *id, box, builder);
  });
  return id;
}

}  // namespace quernel::editor::widget
