/*
 * Helpers for the wire solve: dropping stored corners by ordinal, shifting grid points and corners
 * by a cell delta, and gathering a scope's wires. scope_wires collects ids and records in parallel
 * lists, and anchored_routes narrows that pair to the wires whose two pins both resolve in a pin
 * anchor table, keeping wires and records aligned by index.
 */
#include "editor/widget/solve/solve_wires.h"

#include <cstdint>
#include <optional>

#include "base/numeric.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/pin_anchor_table.h"

namespace quernel::editor::widget {

std::vector<doc::Waypoint> without(std::span<const doc::Waypoint> corners, const std::vector<std::size_t>& ordinals) {
  // Marked first: a wire may double back at every other corner.
  std::vector<bool> left_out(corners.size(), false);
  // Ordinals past the end are ignored and duplicates mark the same slot again: with 4 corners and
  // ordinals {1, 1, 7}, corners 0, 2 and 3 are kept.
  for (const std::size_t i : ordinals)
    if (i < corners.size()) left_out[i] = true;
  std::vector<doc::Waypoint> out;
  out.reserve(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i)
    if (!left_out[i]) out.push_back(corners[i]);
  return out;
}

// Same result from a set, looked up once per corner, so out-of-range ordinals simply never match.
std::vector<doc::Waypoint> without(std::span<const doc::Waypoint> corners,
                                   const std::unordered_set<std::size_t>& ordinals) {
  std::vector<doc::Waypoint> out;
  out.reserve(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i)
    if (!ordinals.contains(i)) out.push_back(corners[i]);
  return out;
}

doc::GridPoint moved(doc::GridPoint p, doc::GridVec by) {
  // The sum is taken in 64 bits and only then narrowed back to the 32-bit coordinate.
  return {base::saturating_narrow<std::int32_t>(std::int64_t{p.x} + by.x),
          base::saturating_narrow<std::int32_t>(std::int64_t{p.y} + by.y)};
}

std::vector<doc::Waypoint> moved(std::span<const doc::Waypoint> corners, doc::GridVec by) {
  std::vector<doc::Waypoint> out(corners.begin(), corners.end());
  // Only positions shift; every other field of a corner is copied unchanged.
  for (doc::Waypoint& w : out) w.pos = moved(w.pos, by);
  return out;
}

ScopeWires scope_wires(const ScopeView& d) {
  ScopeWires out;
  // ids[i] and records[i] describe the same wire, in the order scope_routes yields them.
  for (const auto& [id, route] : d.scope_routes()) {
    out.ids.push_back(id);
    out.records.push_back(route);
  }
  return out;
}

Anchored anchored_routes(const ScopeWires& scope, const PinAnchorTable& anchors) {
  Anchored out;
  out.wires.reserve(scope.ids.size());
  out.records.reserve(scope.ids.size());
  for (std::size_t i = 0; i < scope.ids.size(); ++i) {
    const doc::Route* route = scope.records[i];
    const std::optional<geom::Pos2> from = anchors.find(route->from);
    const std::optional<geom::Pos2> to = anchors.find(route->to);
    // A wire with either pin unanchored is left out of both lists, so their indices stay paired.
    if (!from || !to) continue;
    // The constructor also works out both end cells here, once per wire.
    out.wires.push_back({*from, scope.ids[i], *to});
    out.records.push_back(route);
  }
  return out;
}

}  // namespace quernel::editor::widget
