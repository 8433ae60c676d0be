/*
 * `PrintTo` overloads in the presentation namespace, found by GoogleTest through
 * argument-dependent lookup. Failed expectations on edge ids, edges, crossings and whole
 * geometries then print as coordinates.
 */
#pragma once
// Readable failure messages for wire geometry in tests.

#include <ostream>

#include "editor/presentation/route.h"
#include "editor/testing/doc_print.h"

namespace quernel::editor::presentation {

inline void PrintTo(EdgeId id, std::ostream* os) { *os << "EdgeId(" << id.value << ")"; }

inline void PrintTo(const RouteEdge& e, std::ostream* os) {
  *os << "(" << e.start.x << ", " << e.start.y << ")->(" << e.end.x << ", " << e.end.y << ")";
}

inline void PrintTo(const Crossing& c, std::ostream* os) {
  *os << "Crossing(" << c.pos.x << ", " << c.pos.y << ", "
      << (c.orientation == Orientation::Horizontal ? "Horizontal" : "Vertical") << ")";
}

// Edges print in the map's iteration order, each prefixed by its id; crossings appear only as a
// count.
inline void PrintTo(const RouteGeometry& g, std::ostream* os) {
  *os << "RouteGeometry { start: (" << g.start.x << ", " << g.start.y << "), end: (" << g.end.x << ", " << g.end.y
      << "), edges: [";
  for (const auto& [id, edge] : g.edges) {
    *os << " " << id.value << ":";
    PrintTo(edge, os);
  }
  *os << " ], crossings: " << g.crossings.size() << " }";
}

}  // namespace quernel::editor::presentation
