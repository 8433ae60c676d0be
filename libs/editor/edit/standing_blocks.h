#pragma once
// The child blocks of one scope where they stand, held flat by a caller
// that has them: a drop test among many blocks reads these in place of the
// scope's records, which lie all over memory.

#include <span>

#include "doc/grid.h"
#include "doc/id.h"

namespace quernel::editor::edit {

struct StandingBlock {
  doc::BlockId id;
  doc::GridRect rect;
};

// Every child block of `scope` that the document holds, ascending by id,
// with the rectangle its record has.
struct StandingBlocks {
  doc::BlockId scope;
  std::span<const StandingBlock> blocks;
};

}  // namespace quernel::editor::edit
