/*
 * Turns the corners of a freshly laid wire back into stored waypoints, carrying each lock over by
 * cell.
 */
#include "editor/widget/wires/materialize_waypoints.h"

#include <algorithm>
#include <cstdint>

#include "editor/widget/wires/cell_point.h"

namespace quernel::editor::widget {

std::vector<doc::Waypoint> corner_waypoints(std::span<const router::Point> corners,
                                            std::span<const doc::Waypoint> previous) {
  if (corners.size() <= 2) return {};
  // Locked cells are keyed by `router::order_key` and sorted once, so each corner costs one binary
  // search.
  std::vector<std::uint64_t> locked;
  for (const doc::Waypoint& w : previous) {
    if (w.locked) locked.push_back(router::order_key(to_router(w.pos)));
  }
  std::sort(locked.begin(), locked.end());
  std::vector<doc::Waypoint> out;
  out.reserve(corners.size() - 2);
  // Corners 0 and last are the anchors; with four corners, `i` takes 1 and 2.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    const bool is_locked = std::binary_search(locked.begin(), locked.end(), router::order_key(corners[i]));
    out.push_back(doc::Waypoint{to_grid(corners[i]), is_locked});
  }
  return out;
}

}  // namespace quernel::editor::widget
