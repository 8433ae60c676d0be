#pragma once
// Cheap boxes for the spatial index: everything a shape or a wire may draw,
// labels included, estimated from character counts with a wide margin.

#include <cstdint>
#include <string_view>

#include "doc/label.h"
#include "editor/presentation/route.h"
#include "editor/render/route_ref.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::editor::render {

inline constexpr float BOUNDS_MARGIN = 30.0f;

// The number of characters (Unicode scalar values) of UTF-8 text.
std::uint64_t char_count(std::string_view text);

// The width a text is estimated to take in a font of that size, from its
// characters alone: three quarters of the size each.
float estimated_width(std::string_view text, float size);

// A width never smaller than the text laid out on one line at that size in
// any embedded face: each ASCII character as wide as the widest ASCII one,
// each other as the widest glyph there is, and a pixel for rounding. For
// boxes that must hold what is measured.
float width_bound(std::string_view text, float size);

// A height never smaller than the text laid out unwrapped at that size in
// any embedded face: a row for each line (line feeds part them), each as
// tall as the tallest face's row, and a pixel for rounding.
float height_bound(std::string_view text, float size);

// Both bounds: the most a text measures, unwrapped, at that size.
geom::Vec2 size_bound(std::string_view text, float size);

// The box `a` grown for a title when given (both sides and one line above
// and below), a type label when given (above, and to the right only) and
// the margin.
geom::Rect labelled_bounds(const geom::Rect& a, const doc::Label* title, const doc::Label* type);

// The box of the wire's points, grown for its labels (the name's estimated
// width, one line above and below; an unnamed wire's placeholders only
// vertically) and the margin.
geom::Rect route_bounds(const RouteRef& route, const presentation::RouteGeometry& geometry);

}  // namespace quernel::editor::render
