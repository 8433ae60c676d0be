#pragma once
// A wire of the scope as the draw routines and the wire boxes take it: its
// record and its labels at their distances along it.

#include <vector>

#include "editor/render/route_ref.h"
#include "editor/widget/wires/auto_route_labels.h"

namespace quernel::editor::widget {

struct WireRef {
  std::vector<render::RouteLabelAt> labels;
  const doc::Route* route = nullptr;

  // Borrows from this value and from the wire's records.
  render::RouteRef ref() const { return {route, labels}; }

  static WireRef of(const Wire& wire) {
    WireRef out{{}, wire.route.get()};
    out.labels.reserve(wire.labels.size());
    for (const RouteLabelEntry& entry : wire.labels) out.labels.push_back({entry.id, entry.label->pos});
    return out;
  }
};

}  // namespace quernel::editor::widget
