/*
 * Implements the extent checks that take 64-bit inputs or whole spans. Values are range-checked
 * before being narrowed to the document's 32-bit fields, and moves add in 64 bits, so an offset
 * past the 32-bit range is refused rather than wrapped.
 */
#include "editor/edit/extent.h"

#include <algorithm>

namespace quernel::editor::edit {

bool in_extent(std::span<const doc::Waypoint> corners) {
  return std::ranges::all_of(corners, [](const doc::Waypoint& w) { return in_extent(w.pos); });
}

std::optional<doc::GridPoint> grid_point(std::int64_t x, std::int64_t y) {
  if (!coordinate_in_extent(x) || !coordinate_in_extent(y)) return std::nullopt;
  return doc::GridPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

std::optional<doc::GridRect> grid_rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  const auto corner = grid_point(x, y);
  if (!corner || !size_in_extent(w) || !size_in_extent(h)) return std::nullopt;
  return doc::GridRect{*corner, doc::GridSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}};
}

// E.g. x 1048570 moved by 10 gives 1048580, past 1048576, so none.
std::optional<doc::GridPoint> moved(doc::GridPoint p, doc::GridVec cells) {
  return grid_point(std::int64_t{p.x} + cells.x, std::int64_t{p.y} + cells.y);
}

std::optional<doc::GridRect> moved(const doc::GridRect& r, doc::GridVec cells) {
  return grid_rect(std::int64_t{r.top_left.x} + cells.x, std::int64_t{r.top_left.y} + cells.y, r.size.w,
                   r.size.h);
}

// All or nothing: one corner leaving the extent drops the whole partial list.
std::optional<std::vector<doc::Waypoint>> moved(std::span<const doc::Waypoint> corners, doc::GridVec cells) {
  std::vector<doc::Waypoint> out;
  out.reserve(corners.size());
  for (const doc::Waypoint& corner : corners) {
    const auto pos = moved(corner.pos, cells);
    if (!pos) return std::nullopt;
    out.push_back({*pos, corner.locked});
  }
  return out;
}

}  // namespace quernel::editor::edit
