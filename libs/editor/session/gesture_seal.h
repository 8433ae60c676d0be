#pragma once
// The end of every gesture: its commit worded from what it authored, the
// wires it disturbed solved again and their corners appended, and the
// gesture emptied. The session folds what comes back.

#include <optional>

#include "doc/commit.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"

namespace quernel::editor::gesture {

// The sealed commit and, when the rider's step folded it, the document it
// folds into on the base (so the session does not fold it twice).
struct Sealed {
  doc::Commit commit;
  std::optional<doc::Document> folded;
};

// None, with no event and the gesture untouched, when it authored nothing.
// Otherwise the label is worded from the gesture's own op-codes on the base
// view, before the rider runs, so it never describes the rider's; the rider
// step ("solve_rider", authored in the manner of any edit: withheld while
// read-only, "declined" when no corner changed, else "authored" and
// restaged) re-solves the wires the op-codes and the vacated rectangles of
// their blocks disturbed in the scope, and in each other scope where a pin
// the gesture moved is drawn elsewhere (the interior of a block whose pin
// went to its far side, where the port turned around, say) the wires on
// those pins; then the gesture is sealed under the label, the rider's
// op-codes following its own. The presentation's wire geometry is lent to
// the rider and comes back unchanged.
std::optional<Sealed> seal(const doc::Document& base, doc::DocIndex& index, const BlockPath& scopes,
                                presentation::Presentation& presentation, Gesture& gesture);

}  // namespace quernel::editor::gesture
