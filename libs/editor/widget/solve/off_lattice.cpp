/*
 * Sorts and dedupes points a solve asks its lattice for; ask_for appends the unplaced corners once
 * each and reports whether there were any.
 */
#include "editor/widget/solve/off_lattice.h"

#include "router/point_order.h"

namespace quernel::editor::widget {

void once_each(std::vector<router::Point>& points) { router::sort_once_each(points); }

bool ask_for(std::vector<router::Point>& unplaced, std::vector<router::Point>& points) {
  if (unplaced.empty()) return false;
  once_each(unplaced);
  points.insert(points.end(), unplaced.begin(), unplaced.end());
  return true;
}

}  // namespace quernel::editor::widget
