/*
 * Plans and replays a hand edit of a wire's stored corners. `route_edit_session` walks the cursors
 * in order over a working list of corners, which starts as the stored corners in world pixels. A
 * cursor within the grab radius of a stored corner holds its ordinal; any other cursor inserts a
 * new corner where it lies along the drawn wire, and the list grows as it goes. `replay` repeats
 * those steps in the same order on the stored waypoints, so each inserted index refers to the list
 * as it stood at that step, just as when planned.
 */
#include "editor/widget/route_edit_session.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "doc/grid_bridge.h"
#include "editor/presentation/route.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::widget {
namespace {

// One corner of the plan: a stored one by its ordinal, or one a cursor
// inserted, where it stands in world pixels.
struct PlannedCorner {
  bool stored = false;
  std::uint64_t ordinal = 0;
  geom::Pos2 position;
};

}  // namespace

std::optional<RouteEditSession> Drawing::route_edit_session(doc::RouteId route,
                                                            std::span<const geom::Pos2> cursors) const {
  // A wire with no auto route or no drawn geometry gives no plan.
  const std::optional<Wire> wire = auto_route(route);
  if (!wire) return std::nullopt;
  const presentation::RouteGeometry* geometry = presentation.route(route);
  if (geometry == nullptr) return std::nullopt;

  std::vector<PlannedCorner> corners;
  corners.reserve(wire->route->waypoints.size() + cursors.size());
  for (std::size_t i = 0; i < wire->route->waypoints.size(); ++i)
    corners.push_back({true, i, presentation::cell_to_world(wire->route->waypoints[i].pos)});

  RouteEditSession plan;
  plan.steps.reserve(cursors.size());
  for (const geom::Pos2 cursor : cursors) {
    // The first corner within the radius wins, so two cursors on one stored corner both hold it.
    const auto held = std::find_if(corners.begin(), corners.end(), [cursor](const PlannedCorner& c) {
      return c.position.distance(cursor) <= CORNER_GRAB_RADIUS_PX;
    });
    if (held != corners.end()) {
      // Two cursors on one new corner make no plan.
      if (!held->stored) return std::nullopt;
      plan.steps.push_back({false, held->ordinal});
      continue;
    }
    // Inserted after every corner that lies before the cursor along the wire.
    const std::int64_t along = geometry->nearest_distance(cursor);
    // Counting includes corners inserted by earlier cursors. For example, with one stored corner,
    // a cursor on the first edge gets index 0, and a cursor on the last edge then gets index 2.
    const auto before = std::count_if(corners.begin(), corners.end(), [&](const PlannedCorner& c) {
      return geometry->nearest_distance(c.position) < along;
    });
    const auto at = static_cast<std::size_t>(before);
    // The new corner stands on the cursor's snapped cell, and later cursors are tested against
    // that cell.
    corners.insert(corners.begin() + before, {false, 0, presentation::cell_to_world(doc::grid_point_of(cursor))});
    plan.steps.push_back({true, at});
  }

  plan.labels.reserve(wire->labels.size());
  const presentation::LinearPlaces places(*geometry);
  for (const RouteLabelEntry& entry : wire->labels) plan.labels.emplace_back(entry.id, places.at(entry.label->pos.raw).pos);
  return plan;
}

std::vector<doc::Waypoint> RouteEditSession::replay(std::span<const doc::Waypoint> stored,
                                                    std::span<const geom::Pos2> cursors) const {
  struct Entry {
    std::optional<std::uint64_t> ordinal;  // none for an inserted corner
    doc::Waypoint corner;
  };
  std::vector<Entry> entries;
  entries.reserve(stored.size() + steps.size());
  for (std::size_t i = 0; i < stored.size(); ++i) entries.push_back({i, stored[i]});

  // Steps or cursors beyond the shorter list are ignored.
  const std::size_t count = std::min(steps.size(), cursors.size());
  for (std::size_t i = 0; i < count; ++i) {
    const doc::Waypoint placed{doc::grid_point_of(cursors[i]), true};
    const RouteEditStep& step = steps[i];
    if (step.inserted) {
      // An index past the end appends.
      const std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(step.index, entries.size()));
      entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), {std::nullopt, placed});
      continue;
    }
    const auto held = std::find_if(entries.begin(), entries.end(),
                                   [&](const Entry& e) { return e.ordinal == step.index; });
    if (held != entries.end()) held->corner = placed;
  }

  std::vector<doc::Waypoint> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.corner);
  return out;
}

}  // namespace quernel::editor::widget
