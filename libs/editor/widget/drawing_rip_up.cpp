// Wires laid again from scratch: their cached geometry dropped and their
// stored corners cleared through the gesture.

#include <unordered_set>
#include <vector>

#include "editor/edit/route_edit.h"
#include "editor/gesture/edit_names.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::widget {
namespace {

// Clears the stored corners: an empty solve leaves the wire bare.
auto clearing_corners(doc::RouteId route) {
  return [route](doc::DocView view, doc::CommitBuilder& builder) { edit::reroute(view, route, {}, builder); };
}

}  // namespace

void Drawing::rip_up(std::span<const doc::RouteId> routes) {
  for (const doc::RouteId id : routes) presentation.routes.geometry.erase(id);
  presentation.routes.stamp.reset();
}

void Drawing::reroute(doc::RouteId route) {
  author(gesture::edit_name::REROUTE, clearing_corners(route));
  rip_up(std::span(&route, 1));
}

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

}  // namespace quernel::editor::widget
