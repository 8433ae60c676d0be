#pragma once
// A wire's labels as the drawing layer presents them, and where a label
// lands along a wire whose edges changed.

#include <memory>
#include <vector>

#include "doc/doc_index.h"
#include "doc/fixed.h"
#include "doc/id.h"
#include "doc/route.h"
#include "doc/route_label.h"
#include "editor/presentation/route.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

// One label of a wire with its record, borrowed from the document.
struct RouteLabelEntry {
  doc::RouteLabelId id;
  const doc::RouteLabel* label = nullptr;
  friend bool operator==(const RouteLabelEntry&, const RouteLabelEntry&) = default;
};

// A wire as the drawing layer presents it: its labels and its record.
struct Wire {
  std::vector<RouteLabelEntry> labels;  // as `route_labels` gives them
  std::shared_ptr<const doc::Route> route;
};

// The labels the index files under the route whose record the document
// holds, ascending by id; empty when the index knows no such route.
std::vector<RouteLabelEntry> route_labels(doc::DocView view, doc::RouteId route);

// The distance along the wire of its point nearest to a world point, so
// that a label read off the old edges keeps its place on screen across an
// edit; 0 for a wire without edges.
doc::FracVal label_arc_length(const presentation::RouteGeometry& geometry, geom::Pos2 p);

}  // namespace quernel::editor::widget
