#pragma once
// Moving one shape, or a selection of shapes, by a pointer delta.

#include <optional>
#include <span>

#include "doc/commit.h"
#include "editor/edit/standing_blocks.h"
#include "editor/shape/shape_id.h"

namespace quernel::doc {
struct DocView;
}

namespace quernel::editor::edit {

// Moves one shape. Blocks, port bodies, text boxes and areas land on the
// cell the delta snaps to; an image or an icon moves by the raw delta, as
// dragged (an icon stays inside its block). Wires are left alone. Nothing
// when the shape would land on a sibling (move_conflicts, Moving::Alone) or
// leave the document extent. The scope's blocks where they stand, where
// given, serve the drop test (see move_conflicts).
void move_shape(const doc::DocView& view, shape::ShapeId shape, float dx, float dy, doc::CommitBuilder& builder,
                std::optional<StandingBlocks> standing = std::nullopt);

// Moves every member by one snapped delta, images and icons included, then
// repairs the wires of the scopes it moved in: a wire with both ends on
// moved blocks or ports shifts whole, one with a single such end loses its
// stale approach there (trimmed_approach). Writes come in list order, then
// one corner list per changed wire by ascending id. All or nothing: a
// conflict the move would create (Moving::Group), any value leaving the
// document extent, or a member that cannot be written as it stands refuses
// the whole move. A wire that cannot be written keeps its corners.
// `standing` as for move_shape.
void move_group(const doc::DocView& view, std::span<const shape::ShapeId> shapes, float dx, float dy,
                doc::CommitBuilder& builder, std::optional<StandingBlocks> standing = std::nullopt);

}  // namespace quernel::editor::edit
