#pragma once
// Laying a stored wire out as geometry: straight, clear legs as they are,
// every other leg through the scope's router, or nothing at all when there
// is no router to ask.

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "doc/waypoint.h"
#include "editor/presentation/route.h"
#include "editor/widget/wires/anchors.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "router/closed_router.h"
#include "router/window_router.h"

namespace quernel::editor::widget {

// Whether materialization takes a leg as it stands, with no router: a
// horizontal or vertical leg that no obstacle blocks or hugs.
bool lays_straight(router::Point a, router::Point b, const Obstacles& obstacles);

// Whether a wire stored as this chain (start anchor, corners, end anchor)
// is laid without a router, exactly through its points: every leg is
// zero-length or lays straight.
bool lays_without_router(std::span<const router::Point> chain, const Obstacles& obstacles);

// Chains the start anchor, the waypoints and the end anchor (with a router,
// waypoints on an obstacle are left out) and lays each leg: a zero-length
// leg is skipped; a horizontal or vertical leg that no obstacle blocks or
// hugs is taken as it stands; any other leg is the router's leg search,
// carrying the heading from leg to leg.
//
// Without a router, the first leg that needs one defers the whole wire:
// the answer is none and the geometry stays exactly as it was. Otherwise
// the geometry gets the edges of the wire's corners and the two anchors,
// and the answer is its interior corners as waypoints, each locked when a
// locked waypoint of the input (left out or not) stood on its cell. With a
// router, every new edge is costed into it, 10.0 per cell, so that wires
// solved later avoid this one.
std::optional<std::vector<doc::Waypoint>> materialize_route(std::span<const doc::Waypoint> waypoints,
                                                            presentation::RouteGeometry& geometry,
                                                            Anchors anchors, const Obstacles& obstacles,
                                                            router::ClosedRouter* router);
// Whether a wire is laid as its stored corners run, or with the loops its
// legs make cut out (`cut_loops`, wires/wire_loops.h): a refresh draws what
// the corners say; a solve, whose corners are stored, lays none.
enum class Loops : bool { AsStored, Cut };

// `materialize_route` for a caller that drops the corners: whether the wire
// was laid.
bool lay_route(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry, Anchors anchors,
               const Obstacles& obstacles, router::ClosedRouter* router, Loops loops = Loops::AsStored);
// `lay_route` for a wire whose every leg that needs the router has an end
// the router's lattice surely holds no node at (`off_lattice`): such a leg
// is the router's plain L path whatever else the lattice holds, and is laid
// so, no router built. False, the geometry half written, when a leg needing
// the router has neither end known to be off the lattice.
bool lay_route_off_lattice(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                           Anchors anchors, const Obstacles& obstacles,
                           const std::function<bool(router::Point)>& off_lattice);
// The same two on a router that answers legs on windows of the lattice.
bool lay_route_on_windows(std::span<const doc::Waypoint> waypoints, presentation::RouteGeometry& geometry,
                          Anchors anchors, const Obstacles& obstacles, router::WindowRouter& router,
                          Loops loops = Loops::AsStored);
std::optional<std::vector<doc::Waypoint>> materialize_route_on_windows(std::span<const doc::Waypoint> waypoints,
                                                                       presentation::RouteGeometry& geometry,
                                                                       Anchors anchors, const Obstacles& obstacles,
                                                                       router::WindowRouter& router);

}  // namespace quernel::editor::widget
