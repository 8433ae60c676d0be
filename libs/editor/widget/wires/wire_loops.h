#pragma once
// A wire that runs back over a stretch it has already run along: legs laid
// one by one through stored corners (or a stale approach left behind by a
// moved end) can come back to a line the wire ran on before and run along
// it again. Such a loop is cut out: the wire goes straight on along that
// line from where it first met the stretch to where it last leaves it,
// through cells it already ran through.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "router/point.h"

namespace quernel::editor::widget {

// The first two legs of a wire's corner list (anchor to anchor, each leg
// horizontal or vertical, no two joined legs on one line) that run along
// one line and share a cell of it: the later leg's place, and the earliest
// leg before it that it meets. None for a wire that never runs back over
// itself.
std::optional<std::pair<std::size_t, std::size_t>> first_loop(std::span<const router::Point> corners);

// The corners with every such loop cut out, each in turn from the first:
// the legs from the earlier one to the later one become one leg along
// their line, and the list is reduced to its corners again. A loop whose
// cut would drop a corner on a cell of `locked` (the wire's locked corners)
// is left as it is, and so are the loops after it. Whether any was cut.
bool cut_loops(std::vector<router::Point>& corners, std::span<const router::Point> locked = {});

}  // namespace quernel::editor::widget
