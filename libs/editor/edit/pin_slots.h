#pragma once
// Edits that change only where pins sit on their blocks. A pin's place is
// presentation, so locks do not apply here.

#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "doc/commit.h"
#include "doc/records.h"

namespace quernel::doc {
class Document;
struct DocIndex;
struct DocView;
}

namespace quernel::editor::edit {

// A pin together with the place it is to take.
struct PinPlacement {
  doc::PinId pin;
  doc::PinSlot slot;
  friend bool operator==(const PinPlacement&, const PinPlacement&) = default;
};

// What flip_pins flips: every pin of a block, or one pin.
using FlipTarget = std::variant<doc::BlockId, doc::PinId>;

// The pins the index files under the block (0: the root's ports) that the
// document holds, by ascending id.
std::vector<std::pair<doc::PinId, const doc::Pin*>> owned_pins_ordered(const doc::Document& document,
                                                                     const doc::DocIndex& index,
                                                                     doc::BlockId block);

// The highest slot the block offers.
std::uint32_t capacity(const doc::Block& block);

// Shifts the group rigidly by `delta` slots (positive is downwards), clamped
// so that every member stays on its block; all or nothing.
void nudge_pins(const doc::DocView& view, std::span<const doc::PinId> pins, std::int32_t delta,
                doc::CommitBuilder& builder);

// Mirrors the block's pins top to bottom (a pin past the capacity goes to
// slot 0). Pushes nothing when two pins that stood apart would meet.
void flip_vertical(const doc::DocView& view, doc::BlockId block, doc::CommitBuilder& builder);

// Whether the group may take its new places all at once: on its own block,
// within the capacity, not onto a place another member claims or a sibling
// that stays holds. Members may swap places.
bool relocation_fits(const doc::DocView& view, std::span<const PinPlacement> placements);

// Writes the new place of each pin of the group whose place changes, in
// order, when the whole group fits (relocation_fits); nothing otherwise.
void relocate(const doc::DocView& view, std::span<const PinPlacement> placements, doc::CommitBuilder& builder);

// Whether move_pin moves the pin to the place: the pin stands elsewhere on
// its own block, the place is one a document may store, and no other pin
// of the block holds it.
bool pin_moves_to(const doc::DocView& view, doc::PinId pin, doc::PinSlot place);

// Moves one pin to a place on its own block unless another pin holds it
// (pin_moves_to).
void move_pin(const doc::DocView& view, doc::PinId pin, std::uint32_t offset, doc::PinSide side,
              doc::CommitBuilder& builder);

// Turns one pin's body around, or sends every pin of a block to the far edge
// with its body turned, so that it keeps pointing the way it did.
void flip_pins(const doc::DocView& view, FlipTarget target, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
