#pragma once
// The commit's solve on a frame base (solve/frame_base.h) of the document
// its geometry was laid for, where the gesture moved some blocks and
// changed nothing else but the wires on their pins (a drag, a nudge): what
// `solve_for_commit` answers, asking only the wires the commit raises or
// comes near, and searching each leg on windows over the base's lines.

#include <optional>
#include <vector>

#include "editor/edit/route_edit.h"
#include "editor/widget/solve/commit_solve.h"

namespace quernel::editor::widget {

struct ScopeView;
struct Foreground;

// None, touching nothing, where no base serves: nothing moved, other
// records changed, a preview wrote over the geometry, or the scope is too
// small for windows to pay.
std::optional<std::vector<edit::SolvedRoute>> solve_commit_on_base(const ScopeView& drawing,
                                                                   const Foreground& foreground,
                                                                   const LaidGeometry& laid);

}  // namespace quernel::editor::widget
