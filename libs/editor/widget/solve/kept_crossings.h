#pragma once
// The crossings of a scope's wires recomputed after a preview's solve,
// keeping first what each wire whose list changes held.

#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/id.h"
#include "editor/presentation/route.h"
#include "editor/widget/wires/auto_route_crossings.h"

namespace quernel::editor::widget {

// The crossings recomputed as `recompute_route_crossings` does, each wire
// whose list changes first handed to `keep`.
template <class Keep>
void recompute_crossings_keeping(std::span<const doc::RouteId> ids,
                                 std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry,
                                 Keep&& keep) {
  std::vector<std::vector<presentation::Crossing>> lists = route_crossing_lists(ids, geometry);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto found = geometry.find(ids[i]);
    if (found == geometry.end() || found->second.crossings == lists[i]) continue;
    keep(ids[i]);
    geometry.find(ids[i])->second.crossings = std::move(lists[i]);
  }
}

}  // namespace quernel::editor::widget
