#pragma once
// A summary of a whole lattice, for comparing two routers: equal
// fingerprints mean the same nodes, the same edges and the same weights.

#include <cstdint>
#include <vector>

#include "router/cost.h"
#include "router/point.h"

namespace quernel::router {

struct FingerprintEdge {
  std::int32_t x_a = 0;  // (x_a, y_a) is the smaller end
  std::int32_t y_a = 0;
  std::int32_t x_b = 0;
  std::int32_t y_b = 0;
  Cost weight;
  friend constexpr auto operator<=>(const FingerprintEdge&, const FingerprintEdge&) = default;
};

struct Fingerprint {
  std::vector<Point> points;            // the node set, ascending
  std::vector<FingerprintEdge> edges;   // sorted over their five fields
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

}  // namespace quernel::router
