#pragma once
// New pins on the boundary of a scope: which slot a pin takes, its name and
// tag ("Port N"), where its body sits, and how far a port grows its block.

#include <cstddef>
#include <functional>
#include <optional>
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

// The record of a new pin of the scope at the slot: "Port N" with tag N, its
// body in the owner's interior beside the pins already there. None when that
// body would leave the document extent.
std::optional<doc::Pin> pin_init(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot);

// Pushes the create op-code of pin_init's record at that slot. The slot is
// taken as given: neither tested for being free nor fitted to the block.
void pin(const doc::DocView& view, const UnlockedScope& proof, doc::PinSlot slot, doc::PinId id,
         doc::CommitBuilder& builder);

// A port drawn with a box: the first free slot of the scope, the body placed
// and widened by the box (always 2 cells high), and the owner block grown
// two cells at a time until it offers the slot.
void port(const doc::DocView& view, const UnlockedScope& proof, doc::PinId id, const geom::Rect& box,
          doc::CommitBuilder& builder);

// The height of at least `height` cells, grown two cells at a time, at which
// a block offers slot `offset` (unbounded: the caller tests the extent).
std::uint64_t height_offering(std::uint32_t height, std::uint32_t offset);

}  // namespace quernel::editor::edit
