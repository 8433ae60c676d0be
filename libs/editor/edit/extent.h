#pragma once
// The document extent as the edits enforce it: an edit computes coordinates
// in 64 bits and pushes nothing when its result would leave the extent
// (coordinates within ±1048576 cells, sizes and slots within 0..1048576,
// fixed-point values within ±2^48), which is what the readers accept.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "doc/fixed.h"
#include "doc/grid.h"
#include "doc/out_of_extent.h"
#include "doc/pin_slot.h"
#include "doc/waypoint.h"

namespace quernel::editor::edit {

constexpr bool coordinate_in_extent(std::int64_t v) {
  return v >= -doc::DOCUMENT_EXTENT && v <= doc::DOCUMENT_EXTENT;
}
constexpr bool size_in_extent(std::int64_t v) { return v >= 0 && v <= doc::DOCUMENT_EXTENT; }

constexpr bool in_extent(doc::GridPoint p) { return coordinate_in_extent(p.x) && coordinate_in_extent(p.y); }
constexpr bool in_extent(const doc::GridRect& r) {
  return in_extent(r.top_left) && size_in_extent(r.size.w) && size_in_extent(r.size.h);
}
constexpr bool in_extent(doc::PinSlot s) { return size_in_extent(s.offset); }
// Label offsets, label places along a wire, picture boxes.
inline bool in_extent(doc::FracVal v) { return doc::checked(v.raw).has_value(); }
bool in_extent(std::span<const doc::Waypoint> corners);

// A grid point from 64-bit coordinates, or none outside the extent.
std::optional<doc::GridPoint> grid_point(std::int64_t x, std::int64_t y);
// A grid rectangle from 64-bit values, or none outside the extent.
std::optional<doc::GridRect> grid_rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);

// Moved by whole cells (the sums in 64 bits), or none when the result would
// leave the extent; a rectangle keeps its size, a corner its locked flag.
std::optional<doc::GridPoint> moved(doc::GridPoint p, doc::GridVec cells);
std::optional<doc::GridRect> moved(const doc::GridRect& r, doc::GridVec cells);
std::optional<std::vector<doc::Waypoint>> moved(std::span<const doc::Waypoint> corners, doc::GridVec cells);

}  // namespace quernel::editor::edit
