#pragma once
// Wire riding: the step at the end of a gesture (and of each settling pass)
// that re-solves the wires of the current scope the op-codes disturbed and
// writes their new corners. Only corners that change become op-codes.

#include <optional>
#include <span>

#include "doc/commit.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "geom/rect.h"

namespace quernel::editor::widget::routing {

// What set a ride off: the op-codes a gesture authored and the world
// rectangles its blocks stood on before it.
struct Trigger {
  std::span<const doc::OpCodes> ops;
  std::span<const geom::Rect> vacated;
};

// Re-solves the scope's wires on the presentation's wire geometry, as the
// caller last drew it, and pushes a route update for each wire whose solved
// corners differ from its stored ones. With a trigger only its foreground is
// solved: the wires it wrote or anchored on a raised shape, and those the
// raised or vacated rectangles disturb, measured where the presentation drew
// them. Without one, every wire of the scope whose ends have anchors. Emits
// nothing.
//
// The trigger's op-codes are read only before anything is pushed, so they
// may be the builder's own.
//
// The geometry is lent to the solve, which only reads it, and handed back
// unchanged: a copy would cost as much as the wires of the sheet.
// Background wires that the refresh which laid the geometry laid on their
// stored corners, and that nothing since can lay differently, are asked
// only whether they store their drawn corners: their legs lay straight.
void ride(doc::DocView view, const BlockPath& scopes, presentation::Presentation& presentation,
          std::optional<Trigger> trigger, doc::CommitBuilder& builder);
// The same on a copy of the caller's geometry, every wire asked in full:
// the reference path.
void ride_on_copy(doc::DocView view, const BlockPath& scopes, const presentation::Presentation& presentation,
                  std::optional<Trigger> trigger, doc::CommitBuilder& builder);

}  // namespace quernel::editor::widget::routing
