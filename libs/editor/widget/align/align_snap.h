#pragma once
// Snapping a drag or a resize onto the lines of the shapes standing still:
// a moving line, or the dragged corner, is pulled onto the nearest still
// line 6 px away or nearer, one correction per axis.

#include <span>

#include "editor/shape/shape_id.h"
#include "editor/widget/view/scope_view.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

// Lines this near (inclusive) snap together.
inline constexpr float SNAP_DISTANCE = 6.0f;

// The offset corrected so that the nearest pair of a moving and a still line
// of the same axis and kind coincides, per axis; of equally near pairs the
// first found (moving lines in order, then still lines in scope order). An
// axis without a pair in reach keeps its component.
geom::Vec2 snap_drag_offset(const ScopeView& drawing, std::span<const shape::ShapeId> dragged, geom::Vec2 offset);

// The dragged corner moved onto the nearest still edge of the scope (the
// resized shape left out), per axis, the first winning a tie. Centres and
// pin rows play no part.
geom::Pos2 snap_resize_corner(const ScopeView& drawing, shape::ShapeId resized, geom::Pos2 corner);

}  // namespace quernel::editor::widget
