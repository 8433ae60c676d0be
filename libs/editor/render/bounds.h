#pragma once
// Cheap boxes for the spatial index: everything a shape or a wire may draw,
// labels included, estimated from character counts with a wide margin.

#include <cstdint>
#include <string_view>

#include "editor/presentation/route.h"
#include "editor/render/route_ref.h"
#include "editor/shape/shape_ref.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float BOUNDS_MARGIN = 30.0f;

// The number of characters (Unicode scalar values) of UTF-8 text.
std::uint64_t char_count(std::string_view text);

// The shape's box at `a` (its gui_rect or a supposed one), grown for its
// title (both sides and one line above and below), a block's type label
// (above, and to the right only) and the margin.
geom::Rect shape_bounds_at(const shape::ShapeRef& shape, const geom::Rect& a);

// The box of the wire's points, grown for its labels (the name's estimated
// width, one line above and below; an unnamed wire's placeholders only
// vertically) and the margin.
geom::Rect route_bounds(const RouteRef& route, const presentation::RouteGeometry& geometry);

}  // namespace quernel::editor::render
