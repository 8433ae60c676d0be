#pragma once
// What the blocks filed under a row or column say of a wire segment along
// it: whether one stands across it, and whether one runs beside it.

#include <cstdint>
#include <span>

#include "router/axis_index.h"
#include "router/block.h"

namespace quernel::router {

// Whether a block stands across the segment: closed bounds across it, open
// along it. A horizontal segment is one with ya == yb (a point included);
// every other segment is taken as vertical at xa. Blocks that `gone` marks
// (by their place; an empty list marks none) are left out.
bool wire_blocked(std::span<const Block> blocks, const BlockAxisIndex& index, std::int32_t xa, std::int32_t ya,
                  std::int32_t xb, std::int32_t yb, std::span<const std::uint8_t> gone = {});

// Whether the segment runs along a block: `Block::hugs_wire` with
// tolerance 1 for some block.
bool wire_hugs(std::span<const Block> blocks, const BlockAxisIndex& index, std::int32_t xa, std::int32_t ya,
               std::int32_t xb, std::int32_t yb);

}  // namespace quernel::router
