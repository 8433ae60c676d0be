#pragma once
// Fingerprints of an editing session's materialized wires, so that the
// wires of two builds or two runs can be compared by one number: 64-bit
// FNV-1a over the edges of every route, and over every route's crossings.

#include <cstdint>

#include "editor/session/scene.h"

namespace quernel::editor::procedures {

struct Fingerprint {
  std::uint64_t hash = 0;
  std::uint64_t count = 0;
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

// Over every route of the document (ascending) with geometry in the
// presentation, each edge's x0, y0, x1, y1; the count is the number of
// edges. Routes without geometry add nothing.
Fingerprint routed_geometry_fingerprint(const session::Scene& scene);

// Over every route of the document (ascending): a separator, then its
// crossings sorted by cell and orientation, each as x, y, orientation; the
// count is the number of crossings.
Fingerprint crossings_fingerprint(const session::Scene& scene);

}  // namespace quernel::editor::procedures
