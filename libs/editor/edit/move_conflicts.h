#pragma once
// Whether blocks and port bodies may be dropped where a move takes them. Only
// those two kinds take part, as movers and as obstacles; text boxes, areas,
// images and icons never conflict.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "doc/grid.h"
#include "editor/edit/moving.h"
#include "editor/edit/standing_blocks.h"
#include "editor/shape/shape_id.h"

namespace quernel::doc {
struct DocView;
}

namespace quernel::editor::edit {

// The cells each refusing overlap would share (the moving shape's destination
// intersected with a standing sibling of its scope); empty when the move is
// allowed. The delta snaps to cells as the moves do, so a preview and the
// commit agree. A single shape under `Moving::Alone` meets every sibling at
// its destination; anything else is tested under the group rule, which lets
// shapes move together and forgives the overlaps they arrived with. The
// child blocks of `standing.scope`, where given, are read from it: the same
// answer, without a walk over the scope's records.
std::vector<doc::GridRect> move_conflicts(const doc::DocView& view, std::span<const shape::ShapeId> shapes,
                                          Moving moving, float dx, float dy,
                                          std::optional<StandingBlocks> standing = std::nullopt);

// The intersection of every overlapping pair (i, j), i < j, in pair order.
std::vector<doc::GridRect> standing_conflicts(std::span<const doc::GridRect> rects);
// The same, only the first `limit` of them: a drawing of a hostile file
// asks no more than it can show.
std::vector<doc::GridRect> standing_conflicts(std::span<const doc::GridRect> rects, std::size_t limit);

}  // namespace quernel::editor::edit
