#pragma once
// Corners a solve lays off its lattice: the elbows of legs from an end that
// is no node, and corners of wires just laid that are none. A refresh
// searches the legs beside such a corner on a lattice that has it as a
// node, so the solve asks for them and lays its wires again.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "doc/grid.h"
#include "doc/waypoint.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/wires/cell_point.h"
#include "router/point.h"

namespace quernel::editor::widget {

// The elbows of the L paths that legs from an end off the lattice take.
// Where a wire's end is no lattice node (it stands on a shape, or too near
// one), the leg between it and the next corner takes the router's plain L
// path, and its elbow becomes a stored corner. A refresh searches the leg
// after it from that corner, which is a node of its lattice, as every
// stored corner is: the elbow is made a node of the solve's lattice too, so
// that the solve lays that leg as the refresh then lays it: those of one
// wire, then of every wire `asked` (those that may be laid again).
template <class IsNode, class Kept, class Place>
void off_lattice_elbows_of(const Anchored& anchored, const AnchoredRoute& a, IsNode&& is_node, Kept&& kept,
                           Place&& place, std::vector<router::Point>& out) {
  const Anchors cells = cell_anchors(a);
  const bool start = !is_node(to_router(cells.start));
  const bool end = !is_node(to_router(cells.end));
  if (!start && !end) return;
  const doc::Route& route = anchored.record(a);
  std::optional<doc::GridPoint> first;
  std::optional<doc::GridPoint> last;
  for (std::size_t i = 0; i < route.waypoints.size(); ++i) {
    if (!kept(a.route, i)) continue;
    last = place(route, route.waypoints[i].pos);
    if (!first) first = last;
  }
  if (start) out.push_back(router::point(first.value_or(cells.end).x, cells.start.y));
  if (end) out.push_back(router::point(cells.end.x, last.value_or(cells.start).y));
}
template <class Asked, class IsNode, class Kept, class Place>
std::vector<router::Point> off_lattice_elbows(const Anchored& anchored, Asked&& asked, IsNode&& is_node, Kept&& kept,
                                              Place&& place) {
  std::vector<router::Point> out;
  for (const AnchoredRoute& a : anchored.wires)
    if (asked(a)) off_lattice_elbows_of(anchored, a, is_node, kept, place, out);
  return out;
}

// How many times a solve lays its wires at most: a leg the router finds no
// path for takes the plain L path, whose elbow, stored as a corner, is a
// node of the refresh's lattice but none of the solve's. A refresh then
// searches the legs beside it on a lattice the solve did not lay them on,
// so the solve makes such elbows nodes and lays its wires once more.
constexpr int LAYING_PASSES = 3;

// Whether a point is among the points a lattice was built over: sorted on
// the first ask, which most passes never make, and then found by halves (a
// lattice past its node budget has no node, so a long wire asks of every
// corner).
class AskedPoints {
 public:
  explicit AskedPoints(const std::vector<router::Point>& points) : points_(points) {}

  bool contains(router::Point p) {
    if (!sorted_) {
      sorted_.emplace(points_);
      std::ranges::sort(*sorted_);
    }
    return std::ranges::binary_search(*sorted_, p);
  }

 private:
  const std::vector<router::Point>& points_;
  std::optional<std::vector<router::Point>> sorted_;
};

// The corners of a wire just laid that are no node of the lattice it was
// laid on and were not asked for (a point asked for and still no node
// stands where the lattice has none, and asking again changes nothing).
template <class IsNode>
void add_unplaced_corners(std::span<const doc::Waypoint> corners, IsNode&& is_node, AskedPoints& asked,
                          std::vector<router::Point>& out) {
  for (const doc::Waypoint& w : corners) {
    const router::Point p = to_router(w.pos);
    if (!is_node(p) && !asked.contains(p)) out.push_back(p);
  }
}

// Sorts the points and drops repeats. The router crosses each point with
// zero-cost channels, to which a repeat adds nothing: it answers the same
// over the points once each (a paste of many wires between two pins
// repeats their two anchors once per wire).
void once_each(std::vector<router::Point>& points);

// Adds the unplaced corners to the solve's points, once each and in an
// order that depends on them alone; whether there were any.
bool ask_for(std::vector<router::Point>& unplaced, std::vector<router::Point>& points);

}  // namespace quernel::editor::widget
