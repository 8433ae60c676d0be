#pragma once
// The shapes of a scope that may offer a line near some given lines, so that
// a drag compares its lines with those of the few shapes in line with it
// rather than with every shape of the scope.

#include <span>
#include <vector>

#include "editor/widget/align/align_candidates.h"
#include "editor/widget/view/scope_view.h"

namespace quernel::editor::widget {

// The shapes of the scope, in the order of ScopeView::shapes, among which are
// all those with a line within `reach` of one of the given lines (of either
// kind). Through the spatial index, whose boxes hold every line of their
// shape (pin rows at their stored rows too), when the drawing has one, reads
// the committed document the index is built from, and the lines fall on
// few strips; every shape of the scope otherwise.
std::vector<ShapeItem> shapes_near_lines(const ScopeView& drawing, std::span<const Candidate> lines, float reach);

}  // namespace quernel::editor::widget
