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
#include <utility>
#include <vector>

#include "doc/waypoint.h"
#include "editor/widget/boxes/cell_boxes.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/presentation/route.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_promote.h"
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

// Where a wire laid through `working` is drawn (its corners, anchor to
// anchor) through the inside of an obstacle: the corners of its way round
// (`around_obstacles`), each locked where a locked corner of `working`
// stood, to lay it again through, and how many legs ran inside. None where
// it runs through none. Whoever lays a wire (a solve, a refresh) keeps the
// second lay when it runs through fewer.
struct WayRound {
  std::vector<doc::Waypoint> corners;
  std::size_t inside = 0;
};
std::optional<WayRound> way_round(std::span<const router::Point> drawn, const Obstacles& obstacles,
                                  std::span<const doc::Waypoint> working);

// The cells whose obstacles a way round of the chain can read: its box
// grown by DETOUR_MOST_MARGIN.
Box way_round_reach(std::span<const router::Point> chain);

// A wire just laid on `g` through `working`, laid again through its way
// round where it runs through an obstacle, and kept so when that runs
// through fewer: `lay(corners, geometry)` lays it as the first lay did,
// false where it could not. Whether the way round was kept.
template <class Lay>
bool lay_round(std::span<const doc::Waypoint> working, presentation::RouteGeometry& g, const Obstacles& obstacles,
               Lay&& lay) {
  const std::optional<WayRound> round = way_round(drawn_corners(g), obstacles, working);
  if (!round) return false;
  presentation::RouteGeometry again = g;
  if (!lay(std::span<const doc::Waypoint>(round->corners), again) ||
      legs_inside(drawn_corners(again), obstacles) >= round->inside)
    return false;
  g = std::move(again);
  return true;
}

}  // namespace quernel::editor::widget
