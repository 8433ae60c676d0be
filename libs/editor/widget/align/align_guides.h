#pragma once
// Alignment guides: the lines of moving shapes that sit on lines of the
// shapes standing still, as segments for the host to draw. Two lines match
// when they share axis and kind and lie less than 0.5 px apart.

#include <span>
#include <vector>

#include "doc/id.h"
#include "editor/edit/pin_slots.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/align/align_candidates.h"
#include "editor/widget/view/scope_view.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

// Lines nearer than this (strictly) are one line.
inline constexpr float GUIDE_MATCH_TOLERANCE = 0.5f;

// A guide from one end to the other: (pos, lo) to (pos, hi) for a vertical
// one, (lo, pos) to (hi, pos) for a horizontal one.
struct Guide {
  geom::Pos2 from;
  geom::Pos2 to;
  friend bool operator==(const Guide&, const Guide&) = default;
};

// Every matching (moving, still) pair, moving lines in order and for each
// the still ones in order, spans both lines' extents. A pair joins the first
// guide found so far on its axis within the tolerance of the moving line,
// whatever the kinds, widening it; otherwise it starts a new guide at the
// moving line. Guides come in the order they were first found.
std::vector<Guide> match_guides(std::span<const Candidate> moving, std::span<const Candidate> still);

// The lines of the dragged shapes moved by the offset against those of the
// rest of the scope. A shape not in the scope offers nothing.
std::vector<Guide> shape_drag_guides(const ScopeView& drawing, std::span<const shape::ShapeId> dragged, geom::Vec2 offset);

// The lines of the shape's new rectangle against the rest of the scope: a
// block's or area's edges and centre lines, a port's two ends, an image's or
// icon's edges; a text box offers none.
std::vector<Guide> resize_guides(const ScopeView& drawing, shape::ShapeId resized, const geom::Rect& rect);

// The rows the dragged pins would take at their target slots against the
// pin rows of every block pin and port of the scope, the excluded pins left
// out. Edges and centres take no part.
std::vector<Guide> pin_drag_guides(const ScopeView& drawing, std::span<const edit::PinPlacement> drags,
                                   std::span<const doc::PinId> excluded);

}  // namespace quernel::editor::widget
