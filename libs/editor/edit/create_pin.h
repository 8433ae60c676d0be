#pragma once
// New pins on the boundary of a scope: which slot a pin takes, its name and
// tag ("Port N"), where its body sits, and how far a port grows its block.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "doc/commit.h"
#include "doc/records.h"
#include "editor/edit/scope.h"
#include "geom/rect.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit {

struct PinSlotHash {
  std::size_t operator()(doc::PinSlot slot) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t{slot.offset} << 1) | static_cast<std::uint64_t>(slot.side));
  }
};
// A set of places (side and offset compared together); it has no order.
using SlotSet = std::unordered_set<doc::PinSlot, PinSlotHash>;

// The places held by the pins the index files under the scope.
SlotSet taken_slots(const doc::DocView& view, Scope scope);

// The first place not in the set, scanning offsets 0, 1, ... and trying
// West before East at each; past a full boundary, the next offset on West.
// A scan may start at `from` (included) when every place before it is
// known to be taken: the answer is the same, without rescanning them.
doc::PinSlot first_free_slot(const SlotSet& taken, doc::PinSlot from = {});

// How many cells wide a pin's body is for its name: max(5, the name's
// characters / 2). A new pin's body is so wide, and a rename widens it to
// that (`rename_pin` never narrows a body).
std::uint32_t body_cells(std::string_view name);

// The record of a new pin of the scope at the slot: named "Port N" with the
// tag "N" (N one past the highest "Port n" of the scope, 1 for the first),
// pointing both ways (InOut), no type, its tag shown. Its body (where the
// pin is drawn as a port inside the owner) lies in the owner's interior, the
// block's grid rectangle magnified four times from its top-left corner: on
// the slot's row (the block's top + 12 cells per slot), 2 cells high,
// max(5, name characters / 2) cells wide; a West body starts at the block's
// left column, an East one ends at that column plus four times the block's
// width, each stepping outward past the bodies already there. None when that
// body would leave the document extent. A root port gets no body.
std::optional<doc::Pin> pin_init(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot);

// Pushes the create op-code of pin_init's record at that slot: "Port N",
// tag N, InOut (named_pin takes a name, direction and tag). The slot is
// taken as given: neither tested for being free nor fitted to the block.
void pin(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot, doc::PinId id,
         doc::CommitBuilder& builder);

// What a pin is called, which way it points and its tag, for a pin made
// with them given. Taken as they are: an empty name or tag stays empty (the
// drawing shows "Add name" and "+tag" in their place while the pin is
// selected, and hit tests find them there).
struct PinMeaning {
  std::string_view name{};
  doc::PinDir dir = doc::PinDir::InOut;
  std::string_view tag{};
};

// The body a box dragged in world pixels gives a pin: the box's column, row
// and width snapped to cells, always 2 cells high. None outside the extent.
std::optional<doc::GridRect> body_of_box(const geom::Rect& box);

// Pushes the create op-code of a new pin of the scope at the slot, with the
// meaning given and its body at `body` (body_of_box) when one is given, else
// where pin_init puts a body for that name. Nothing when the slot is taken,
// a text is not UTF-8, the id is in use, the proof no longer holds or a
// value would leave the document extent. A slot past what the block offers
// is taken as given (the pin is drawn below the block); the block never grows.
void named_pin(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot, doc::PinId id,
               const PinMeaning& meaning, const std::optional<geom::Rect>& body, doc::CommitBuilder& builder);

// A port drawn with a box: the first free slot of the scope, the body placed
// and widened by the box (always 2 cells high), and the owner block grown
// two cells at a time until it offers the slot.
void port(const doc::DocView& view, const UnlockedScope& proof, doc::PinId id, const geom::Rect& box,
          doc::CommitBuilder& builder);

// The height of at least `height` cells, grown two cells at a time, at which
// a block offers slot `offset` (unbounded: the caller tests the extent).
std::uint64_t height_offering(std::uint32_t height, std::uint32_t offset);

}  // namespace quernel::editor::edit
