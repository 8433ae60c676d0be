#pragma once
// Where one wire hops over another: every point at which a horizontal
// segment of one wire passes strictly through a vertical segment of another,
// and which of the wires meeting there draws the hop.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "doc/id.h"
#include "editor/presentation/route.h"

namespace quernel::editor::widget {

// A horizontal piece of the wire with ordinal `route`, x_from < x_to.
struct HorizontalSegment {
  std::uint64_t route = 0;
  std::int32_t y = 0;
  std::int32_t x_from = 0;
  std::int32_t x_to = 0;
};

// A vertical piece of the wire with ordinal `route`, y_from < y_to.
struct VerticalSegment {
  std::uint64_t route = 0;
  std::int32_t x = 0;
  std::int32_t y_from = 0;
  std::int32_t y_to = 0;
};

// One list per route ordinal, `route_count` lists in all, each ordered by
// position (x, then y). A horizontal h and a vertical v of different wires
// cross at (v.x, h.y) when h.x_from < v.x < h.x_to and v.y_from < h.y <
// v.y_to, so T-junctions, shared corners and a wire with itself never
// cross. Where exactly one wire runs through a point horizontally and one
// vertically, the one with the higher ordinal hops (its own orientation
// recorded); where more meet, every vertical wire there hops. A segment
// whose ends are not in ascending order, or whose ordinal is not below
// `route_count`, is left out.
std::vector<std::vector<presentation::Crossing>> compute_crossings(std::span<const HorizontalSegment> horizontals,
                                                                   std::span<const VerticalSegment> verticals,
                                                                   std::size_t route_count);

// The pieces of the listed wires' edges, a wire's place in the list being
// the ordinal of its pieces: each horizontal or vertical edge with its ends
// in ascending order; zero-length and slanted edges, and wires without
// geometry, give none.
struct RouteSegments {
  std::vector<HorizontalSegment> horizontals;
  std::vector<VerticalSegment> verticals;
};
RouteSegments route_segments(std::span<const doc::RouteId> routes,
                             const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry);

// `compute_crossings` over the `route_segments` of the listed wires. Where
// fewer than two of them have an edge nothing can cross, and no segment is
// listed (a scope of one wire of a million corners).
std::vector<std::vector<presentation::Crossing>> route_crossing_lists(
    std::span<const doc::RouteId> routes, const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry);

// The crossings among the listed wires of one scope, a wire's place in the
// list being its ordinal (callers list ids ascending, so the higher id
// hops), written over the crossing list of each listed wire that has a
// geometry. A listed wire without geometry adds nothing but keeps its
// place; wires not listed are left alone.
void recompute_route_crossings(std::span<const doc::RouteId> routes,
                               std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry);

}  // namespace quernel::editor::widget
