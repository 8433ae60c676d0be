// The drawing's pin edits: slots (no lock consulted), tags and directions
// (held by the lock of the pin's block) and new boundary ports (held by the
// scope's), each also for many pins at once.

#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/edit/create_pin.h"
#include "editor/edit/flags.h"
#include "editor/edit/material_pin.h"
#include "editor/edit/naming.h"
#include "editor/edit/pin_slots.h"
#include "editor/edit/scope.h"
#include "editor/edit/standing.h"
#include "editor/gesture/edit_names.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::widget {
namespace {

// The items in order, each at its first place only.
template <class T>
std::vector<T> first_of_each(std::span<const T> items) {
  std::unordered_set<T> seen;
  std::vector<T> out;
  out.reserve(items.size());
  for (const T& item : items)
    if (seen.insert(item).second) out.push_back(item);
  return out;
}

}  // namespace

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

void Drawing::flip_shape_pins(shape::ShapeId target) { flip_shape_pins(std::span(&target, 1)); }

void Drawing::flip_shape_pins(std::span<const shape::ShapeId> targets) {
  // Only a block's pins and a port can flip; other shapes decline.
  std::vector<edit::FlipTarget> flipped;
  for (const shape::ShapeId target : first_of_each(targets)) {
    if (target.kind() == shape::ShapeKind::Rect) flipped.emplace_back(*target.block());
    else if (const auto pin = target.port()) flipped.emplace_back(*pin);
  }
  author(gesture::edit_name::FLIP_SHAPE_PINS, [&](doc::DocView view, doc::CommitBuilder& builder) {
    for (const edit::FlipTarget& target : flipped) edit::flip_pins(view, target, builder);
  });
}

void Drawing::move_pin_snapped(doc::PinId pin, doc::PinSlot slot) {
  // Asked before the move: whether it moves the pin.
  const bool moves = edit::pin_moves_to(read(), pin, slot);
  author(gesture::edit_name::MOVE_PIN_SNAPPED, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::move_pin(view, pin, slot.offset, slot.side, builder);
  });
  // Left behind, the corners that led to where the pin stood would send
  // its wires there and back at each move.
  if (moves) trim_approaches({pin});
}

void Drawing::set_pin_tag(doc::PinId pin, std::string_view tag) { set_pin_tag(std::span(&pin, 1), tag); }

void Drawing::set_pin_tag(std::span<const doc::PinId> pins, std::string_view tag) {
  const std::vector<doc::PinId> each = first_of_each(pins);
  author(gesture::edit_name::SET_PIN_TAG, [&](doc::DocView view, doc::CommitBuilder& builder) {
    for (const doc::PinId pin : each) {
      const auto proof = edit::MaterialPin::of(view.doc, pin);
      if (proof && edit::stands(view.doc, pin)) edit::set_tag(view.doc, *proof, tag, builder);
    }
  });
}

void Drawing::cycle_pin_kind(doc::PinId pin) { cycle_pin_kind(std::span(&pin, 1)); }

void Drawing::cycle_pin_kind(std::span<const doc::PinId> pins) {
  const std::vector<doc::PinId> each = first_of_each(pins);
  author(gesture::edit_name::CYCLE_PIN_KIND, [&](doc::DocView view, doc::CommitBuilder& builder) {
    for (const doc::PinId pin : each) {
      const auto proof = edit::MaterialPin::of(view.doc, pin);
      if (proof && edit::stands(view.doc, pin)) edit::cycle_dir(view.doc, *proof, builder);
    }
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
