/*
 * Hashes a scene's materialized wires into one number by feeding 64-bit values through an
 * xor-then-multiply step: once over the edges of the routes, and once over their crossings. Both
 * walk all_routes and look up each route's geometry in the presentation. Each also counts the
 * edges or crossings it hashed.
 */
#include "editor/procedures/fingerprints.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "editor/presentation/route.h"
#include "editor/procedures/scene_queries.h"

namespace quernel::editor::procedures {
namespace {

constexpr std::uint64_t FNV_START = 0xcbf29ce484222325;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3;
constexpr std::uint64_t ROUTE_SEPARATOR = 0xFFFFFFFFFFFFFFFF;

struct Fnv {
  std::uint64_t hash = FNV_START;

  // The value is xored in, then the product with the prime wraps modulo 2^64.
  void step(std::uint64_t value) {
    hash ^= value;
    hash *= FNV_PRIME;
  }
  // A coordinate enters sign-extended.
  void step(std::int32_t value) { step(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
};

}  // namespace

Fingerprint routed_geometry_fingerprint(const session::Scene& scene) {
  Fnv fnv;
  std::uint64_t count = 0;
  for (const doc::RouteId id : all_routes(scene)) {
    const presentation::RouteGeometry* g = scene.presentation.route(id);
    if (g == nullptr) continue;
    for (const auto& [key, edge] : g->edges) {
      fnv.step(edge.start.x);
      fnv.step(edge.start.y);
      fnv.step(edge.end.x);
      fnv.step(edge.end.y);
    }
    count += g->edges.size();
  }
  return {fnv.hash, count};
}

Fingerprint crossings_fingerprint(const session::Scene& scene) {
  Fnv fnv;
  std::uint64_t count = 0;
  std::vector<presentation::Crossing> sorted;
  for (const doc::RouteId id : all_routes(scene)) {
    // The separator is stepped before the null check, so a route without geometry still adds one,
    // and each route's crossings stay apart from the next route's.
    fnv.step(ROUTE_SEPARATOR);
    const presentation::RouteGeometry* g = scene.presentation.route(id);
    if (g == nullptr) continue;
    // The crossings are copied into a vector reused across routes and sorted by x, y and
    // orientation, so their stored order does not change the hash.
    sorted = g->crossings;
    std::sort(sorted.begin(), sorted.end(), [](const presentation::Crossing& a, const presentation::Crossing& b) {
      return std::tuple(a.pos.x, a.pos.y, a.orientation) < std::tuple(b.pos.x, b.pos.y, b.orientation);
    });
    for (const presentation::Crossing& c : sorted) {
      fnv.step(c.pos.x);
      fnv.step(c.pos.y);
      fnv.step(static_cast<std::uint64_t>(static_cast<std::uint8_t>(c.orientation)));
    }
    count += sorted.size();
  }
  return {fnv.hash, count};
}

}  // namespace quernel::editor::procedures
