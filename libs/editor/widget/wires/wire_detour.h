#pragma once
// Ways round the shapes for a wire that runs through one: a leg whose end
// is no node of the lattice takes the router's plain L path, whatever
// stands in its way (a pin hemmed in by a block beside its own, a corner
// within a cell of a block). A wire stored with such a leg is drawn so by
// every refresh; stored instead through the corners of a way round, each
// of its legs runs clear or is the router's.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "editor/widget/wires/materialize_obstacles.h"
#include "router/point.h"

namespace quernel::editor::widget {

// How far beyond a leg's box a way round is looked for first, in cells,
// and at most: a pin boxed in by blocks on three sides may be left only
// far round them.
inline constexpr std::int32_t DETOUR_MARGIN = 12;
inline constexpr std::int32_t DETOUR_MOST_MARGIN = 8 * DETOUR_MARGIN;

// How many legs of the chain (a wire's corners, anchor to anchor) run
// through the inside of an obstacle: along its edge does not count, nor
// through one that covers an anchor inside (a pin it covers cannot be left
// otherwise). One whose edge an anchor stands on counts as any other: the
// wire leaves along that edge or away from it.
std::size_t legs_inside(std::span<const router::Point> chain, const Obstacles& obstacles);

// The corners, `a` first and `b` last, of a path of few turns and then few
// cells from `a` to `b` along cells no obstacle covers, edges included,
// except one covering an anchor of the wire (`start`, `end`) inside, which
// the path may cross, and the edge of one an anchor stands on, which it may
// run along, neither turning there (a corner an obstacle covers is one a
// refresh drops); within `DETOUR_MARGIN` cells of the leg's box, else within twice
// as many, and so on up to `DETOUR_MOST_MARGIN`. None when there is none
// there.
std::optional<std::vector<router::Point>> detour(router::Point a, router::Point b, router::Point start,
                                                 router::Point end, const Obstacles& obstacles);

// The chain (anchor to anchor) without its corners an obstacle covers, and
// with each leg that then runs through an obstacle or aslant replaced by
// its way round, where there is one; reduced to its corners.
std::vector<router::Point> around_obstacles(std::span<const router::Point> chain, const Obstacles& obstacles);

}  // namespace quernel::editor::widget
