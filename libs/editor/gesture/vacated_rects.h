#pragma once
// Where the blocks a gesture touched stood before it: the ground it may
// have cleared, so that the wires running there can be solved again.

#include <span>
#include <vector>

#include "doc/document.h"
#include "doc/op_codes.h"
#include "geom/rect.h"

namespace quernel::editor::gesture {

// One world rectangle per op-code on a block the base document holds, in
// op-code order and not de-duplicated: the block's cells times 15. Blocks
// the gesture created, and op-codes of other kinds, give none.
std::vector<geom::Rect> vacated_rects(std::span<const doc::OpCodes> ops, const doc::Document& base);

}  // namespace quernel::editor::gesture
