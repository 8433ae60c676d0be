#include "editor/widget/wires/auto_route_labels.h"

namespace quernel::editor::widget {

std::vector<RouteLabelEntry> route_labels(doc::DocView view, doc::RouteId route) {
  std::vector<RouteLabelEntry> out;
  const doc::RouteIndex* filed = view.index.route(route);
  if (filed == nullptr) return out;
  // The index's set lists its ids ascending.
  for (const doc::RouteLabelId id : filed->labels) {
    if (const doc::RouteLabel* label = view.doc.route_label(id)) out.push_back({id, label});
  }
  return out;
}

doc::FracVal label_arc_length(const presentation::RouteGeometry& geometry, geom::Pos2 p) {
  return doc::FracVal{geometry.nearest_distance(p)};
}

}  // namespace quernel::editor::widget
