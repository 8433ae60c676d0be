#include "editor/widget/wires/auto_route_labels.h"

#include "editor/edit/held_records.h"

namespace quernel::editor::widget {

std::vector<RouteLabelEntry> route_labels(doc::DocView view, doc::RouteId route) {
  std::vector<RouteLabelEntry> out;
  const doc::RouteIndex* filed = view.index.route(route);
  if (filed == nullptr) return out;
  // The index's set lists its ids ascending: a wire holding most of the
  // document's labels walks them once rather than looking each one up.
  out.reserve(filed->labels.size());
  edit::for_each_held(view.doc.content().route_labels, filed->labels,
                      [&](doc::RouteLabelId id, const doc::RouteLabel& label) { out.push_back({id, &label}); });
  return out;
}

doc::FracVal label_arc_length(const presentation::RouteGeometry& geometry, geom::Pos2 p) {
  return doc::FracVal{geometry.nearest_distance(p)};
}

}  // namespace quernel::editor::widget
