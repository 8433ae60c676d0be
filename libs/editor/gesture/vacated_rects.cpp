/*
 * Maps each block op-code to the world rectangle its block held in the base document, keeping
 * op-code order.
 */
#include "editor/gesture/vacated_rects.h"

#include <variant>

#include "editor/shape/world_rect.h"

namespace quernel::editor::gesture {

std::vector<geom::Rect> vacated_rects(std::span<const doc::OpCodes> ops, const doc::Document& base) {
  std::vector<geom::Rect> out;
  for (const doc::OpCodes& op : ops) {
    const auto* block = std::get_if<doc::OpCodes::Block>(&op.op);
    if (block == nullptr) continue;
    // The lookup is in the base, so blocks absent from it, such as ones the gesture creates, give
    // nothing.
    if (const doc::Block* record = base.block(block->id)) out.push_back(shape::world_rect(record->rect));
  }
  return out;
}

}  // namespace quernel::editor::gesture
