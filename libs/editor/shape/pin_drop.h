#pragma once
// Which slot a pin dropped onto a block may take.

#include <optional>
#include <span>

#include "doc/pin_slot.h"
#include "editor/shape/block_pin.h"
#include "geom/rect.h"

namespace quernel::editor::shape {

// Where a pin is dropped: the side of the block and the world y.
struct PinDrop {
  doc::PinSide side = doc::PinSide::West;
  float y = 0.0f;
};

// The drop lies between the rows of two neighbouring slots (a drop above the
// first row counts as between slots 0 and 1, one exactly on a row as nearest
// to that row). The nearer slot is offered when no pin of the block holds it
// on that side, else the other one when free; a slot is offered only while
// 45 px per slot fit in the block's height.
std::optional<doc::PinSlot> pin_drop_candidate(const geom::Rect& block, std::span<const BlockPin> pins,
                                               PinDrop drop);

}  // namespace quernel::editor::shape
