#pragma once
// A wire as the drawing takes it: its record and its labels with their
// distances along it.

#include <span>

#include "doc/fixed.h"
#include "doc/id.h"
#include "doc/route.h"

namespace quernel::editor::render {

struct RouteLabelAt {
  doc::RouteLabelId id;
  doc::FracVal distance;  // along the wire
};

// Borrowed: the record and the label list outlive the view.
struct RouteRef {
  const doc::Route* route = nullptr;
  std::span<const RouteLabelAt> labels;
};

}  // namespace quernel::editor::render
