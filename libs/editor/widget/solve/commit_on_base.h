#pragma once
// The commit's solve on the base (solve/frame_base.h) of the document its
// geometry was laid for: what `solve_for_commit` answers, asking only the
// wires the commit raises, changes or comes near, and searching each leg on
// windows over the base's lines.

#include <optional>
#include <vector>

#include "editor/edit/route_edit.h"
#include "editor/widget/solve/commit_solve.h"

namespace quernel::editor::widget {

struct ScopeView;
struct Foreground;

// None, touching nothing, where no base serves: the commit makes or
// removes records of the scope, a preview wrote over the geometry, the
// scope is too small for windows to pay, or no base is kept and the commit
// moved no block. Where none is kept and the commit moved blocks, one is
// made and kept.
std::optional<std::vector<edit::SolvedRoute>> solve_commit_on_base(const ScopeView& drawing,
                                                                   const Foreground& foreground,
                                                                   const LaidGeometry& laid);

}  // namespace quernel::editor::widget
