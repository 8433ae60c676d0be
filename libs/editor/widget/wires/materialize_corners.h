#pragma once
// A wire's point list reduced to its corners, and a corner list turned into
// the edge map of its geometry.

#include <span>
#include <vector>

#include "editor/presentation/route.h"
#include "router/point.h"

namespace quernel::editor::widget {

// Drops repeated points and collapses straight runs to their two ends and a
// reversal spike to where it turns back: (0,0), (10,0), (5,0) gives (0,0),
// (5,0). A run that comes back exactly to the corner before it ends there,
// so that the corner is met again by what follows, never repeated.
std::vector<router::Point> corners_of(std::span<const router::Point> points);
// The same in place: the list keeps only its corners.
void keep_corners(std::vector<router::Point>& points);

// One edge per consecutive pair of corners, keyed 1, 2, 3 ... in order; a
// lone corner (a wire whose ends meet) gives one edge of no length there,
// and no corners give no edges.
presentation::IdMap<presentation::RouteEdge> edges_of(std::span<const router::Point> corners);
// The same written over `edges`, in the memory it holds: a wire laid again
// frame after frame faults in no fresh pages for a million edges.
void set_edges(presentation::IdMap<presentation::RouteEdge>& edges, std::span<const router::Point> corners);

}  // namespace quernel::editor::widget
