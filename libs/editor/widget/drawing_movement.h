#pragma once
// Which blocks and ports a selection moves, and by how many whole cells:
// what group moves, their wire trims and the drag preview share.

#include <cstdint>
#include <span>
#include <unordered_set>

#include "doc/grid.h"
#include "doc/id.h"
#include "editor/shape/shape_id.h"

namespace quernel::editor::widget {

struct MovedSet {
  // From the selection's `Rect` members.
  std::unordered_set<doc::BlockId> blocks;
  // From its `Port` members.
  std::unordered_set<doc::PinId> ports;
  // The pixel delta in whole cells, per axis.
  doc::GridVec delta;
};

// The pixel delta snapped to cells and back, then counted in cells
// (saturating, NaN giving 0): 7.4 px is 0 cells, 7.5 px one, -7.5 px minus one.
std::int32_t moved_cells(float px);

// Texts, areas, images and icons among the items move no pin and are left
// out; nothing is looked up in a document.
MovedSet moved_set_and_delta(std::span<const shape::ShapeId> items, float dx, float dy);

}  // namespace quernel::editor::widget
