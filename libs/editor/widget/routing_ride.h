#pragma once
// Wire riding: the step at the end of a gesture (and of each settling pass)
// that re-solves the wires of the current scope the op-codes disturbed and
// writes their new corners. Only corners that change become op-codes.

#include <cstdint>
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

// What of the caller's wire geometry the private copy takes: the current
// scope's wires (all a solve reads), or every wire, the reference path.
enum class Copy : std::uint8_t { Scope, Whole };

// Re-solves the scope's wires on a private copy of the presentation's wire
// geometry (the caller's is only read) and pushes a route update for each
// wire whose solved corners differ from its stored ones. With a trigger only
// its foreground is solved: the wires it wrote or anchored on a raised
// shape, and those the raised or vacated rectangles disturb, measured where
// the presentation drew them. Without one, every wire of the scope whose
// ends have anchors. Emits nothing.
void ride(doc::DocView view, const BlockPath& scopes, const presentation::Presentation& presentation,
          std::optional<Trigger> trigger, doc::CommitBuilder& builder, Copy copy = Copy::Scope);

}  // namespace quernel::editor::widget::routing
