/*
 * Works out which stored corners of a wire a preview frame leaves out, from which of its ends the
 * drag carries along: the corners a committed move would trim at the riding end, plus those where
 * what remains doubles back between its anchor cells.
 */
#include "editor/widget/solve/preview_exclusion.h"

#include <cstddef>
#include <span>
#include <vector>

#include "editor/edit/backtrack.h"
#include "editor/edit/trimmed_approach.h"

namespace quernel::editor::widget {
namespace {

// How many corners the stale approach at a riding end spans: what a
// committed move trims there.
std::size_t approach_length(std::span<const doc::Waypoint> corners, edit::WireEnd end) {
  // The trimmed list is a subset of the corners, so the difference counts those dropped: five
  // corners trimmed to three gives an approach of two.
  return corners.size() - edit::trimmed_approach(corners, end).size();
}

}  // namespace

std::optional<Exclusion> exclusion_of(const doc::Route& route, Anchors anchors, const RidingMotion& motion) {
  const std::span<const doc::Waypoint> w = route.waypoints;
  const bool from_rides = motion.rides(route.from);
  const bool to_rides = motion.rides(route.to);
  // Both ends ride: the wire moves whole with the drag, so nothing is left out.
  if (from_rides && to_rides) return std::nullopt;
  Exclusion out;
  if (!from_rides && !to_rides) {
    // Nothing left out at an end: only where the wire doubles back.
    for (const std::size_t k : edit::backtracking_ordinals(w, anchors.start, anchors.end)) {
      out.ordinals.insert(k);
      out.backtracks = true;
    }
    if (out.ordinals.empty()) return std::nullopt;
    return out;
  }
  if (from_rides) {
    for (std::size_t i = 0, t = approach_length(w, edit::WireEnd::From); i < t; ++i) out.ordinals.insert(i);
  } else if (to_rides) {
    // At the To end the approach counts back from the last corner: five corners with an approach
    // of two leave out ordinals 4 and 3.
    for (std::size_t i = 0, t = approach_length(w, edit::WireEnd::To); i < t; ++i) out.ordinals.insert(w.size() - 1 - i);
  }
  std::vector<std::size_t> remaining;
  std::vector<doc::Waypoint> kept;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (out.ordinals.contains(i)) continue;
    remaining.push_back(i);
    kept.push_back(w[i]);
  }
  // Doubling back is judged on the corners left after the approach, so `k` indexes `kept`;
  // `remaining[k]` maps it to the stored ordinal (0 and 1 out of five leave {2,3,4}, and k = 1
  // gives 3).
  for (const std::size_t k : edit::backtracking_ordinals(kept, anchors.start, anchors.end)) {
    out.ordinals.insert(remaining[k]);
    out.backtracks = true;
  }
  // No entry for a wire that loses no corner.
  if (out.ordinals.empty()) return std::nullopt;
  return out;
}

}  // namespace quernel::editor::widget
