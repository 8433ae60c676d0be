// Wires laid again: from scratch, their cached geometry dropped and their
// stored corners cleared through the gesture, or relaid through given
// corners without a router.

#include <unordered_set>
#include <vector>

#include "doc/grid_bridge.h"
#include "editor/edit/route_edit.h"
#include "editor/gesture/edit_names.h"
#include "editor/widget/wires/auto_route_crossings.h"
#include "editor/widget/wires/auto_route_labels.h"
#include "editor/widget/drawing.h"
#include "editor/widget/wires/materialize_direct.h"
#include "editor/widget/wires/materialize_promote.h"

namespace quernel::editor::widget {
namespace {

// Clears the stored corners: an empty solve leaves the wire bare.
auto clearing_corners(doc::RouteId route) {
  return [route](doc::DocView view, doc::CommitBuilder& builder) { edit::reroute(view, route, {}, builder); };
}

}  // namespace

void Drawing::rip_up(std::span<const doc::RouteId> routes) {
  for (const doc::RouteId id : routes) presentation.routes.geometry.erase(id);
  presentation.routes.forget();
}

void Drawing::reroute(doc::RouteId route) {
  // The stored corners are cleared by an authored edit before the cached geometry is dropped, so
  // the wire is next laid from scratch.
  author(gesture::edit_name::REROUTE, clearing_corners(route));
  rip_up(std::span(&route, 1));
}

// Clears the corners of every scope wire that has either end on one of the block's pins, each wire
// as its own authored edit, then drops the geometry of all of them at once.
void Drawing::reroute_block(doc::BlockId block) {
  std::unordered_set<doc::PinId> pins;
  for (const auto& [id, pin] : block_pins(block)) pins.insert(id);
  std::vector<doc::RouteId> wires;
  for (const doc::RouteId id : scope_route_ids()) {
    const doc::Route* route = read().doc.route(id);
    if (route != nullptr && (pins.contains(route->from) || pins.contains(route->to))) wires.push_back(id);
  }
  for (const doc::RouteId id : wires) author(gesture::edit_name::REROUTE_BLOCK, clearing_corners(id));
  rip_up(wires);
}

// Lays the wire through the given corners between its two pin anchors without a router, then
// measures each label's arc length on the new geometry and promotes the corners against the
// previous waypoints; a missing wire or anchor returns nullopt before the presentation is touched.
std::optional<RelaidRoute> Drawing::relay_route(doc::RouteId id, std::span<const router::Point> corners,
                                                std::span<const doc::Waypoint> previous,
                                                std::span<const std::pair<doc::RouteLabelId, geom::Pos2>> labels) {
  const doc::Route* route = read().doc.route(id);
  if (route == nullptr) return std::nullopt;
  const auto from = anchor(route->from);
  const auto to = anchor(route->to);
  if (!from || !to) return std::nullopt;
  presentation::RouteGeometry& geometry = presentation.routes.geometry[id];
  materialize_corners_direct(corners, geometry, Anchors{doc::grid_point_of(*from), doc::grid_point_of(*to)});
  RelaidRoute out;
  out.labels.reserve(labels.size());
  // The labels are measured after the corners are laid, so they are placed on the relaid geometry.
  for (const auto& [label, pos] : labels) out.labels.emplace_back(label, label_arc_length(geometry, pos));
  out.corners = promote_corners_to_waypoints(previous, geometry);
  // The new path can cross any other wire of the scope, so crossings are recomputed over all of
  // them.
  recompute_route_crossings(scope_route_ids(), presentation.routes.geometry);
  presentation.routes.forget();
  return out;
}

}  // namespace quernel::editor::widget
