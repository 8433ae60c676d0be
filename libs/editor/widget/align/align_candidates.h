#pragma once
// The lines a shape offers for alignment while shapes are dragged or
// resized: its edges, its centre lines and the rows of its pins.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "doc/id.h"
#include "editor/shape/shape_id.h"
#include "editor/shape/shape_ref.h"
#include "editor/widget/view/scope_view.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

enum class CandidateKind : std::uint8_t { Edge = 0, Center = 1, PinRow = 2 };

// Vertical: the line x = pos, its extent in y. Horizontal: y = pos, in x.
enum class GuideAxis : std::uint8_t { Vertical = 0, Horizontal = 1 };

struct Candidate {
  float pos = 0.0f;
  // The line's extent along the other axis.
  float lo = 0.0f;
  float hi = 0.0f;
  CandidateKind kind = CandidateKind::Edge;
  GuideAxis axis = GuideAxis::Vertical;
  friend bool operator==(const Candidate&, const Candidate&) = default;
};

// Half a stub out from the edge: where a pin row's line stands.
inline constexpr float STUB_MIDDLE = 7.5f;

// The shape's lines with its rectangle moved by the offset, appended in
// this order: a block's four edges, centre x, centre y, then one row per
// pin; an area likewise without rows; a port's row, then its left and
// right ends; a text box's top-left corner (its left x, then its top y); an
// image's or icon's centre (x, then y). Corners and centres have no extent.
void shape_candidates(shape::ShapeId id, const shape::ShapeRef& shape, geom::Vec2 offset, std::vector<Candidate>& out);

// The left, right, top and bottom edges.
void push_rect_edges(const geom::Rect& r, std::vector<Candidate>& out);
// The left and right edges alone: a port's two ends.
void push_side_edges(const geom::Rect& r, std::vector<Candidate>& out);
// The centre x across the height, then the centre y across the width.
void push_centre_lines(const geom::Rect& r, std::vector<Candidate>& out);

// One horizontal line per pin at its row, with no extent, at the middle of
// its stub: a block's pins in their order, a port's own pin.
void push_pin_rows(const shape::BlockShape& block, geom::Vec2 offset, std::vector<Candidate>& out);
void push_pin_rows(const shape::PortShape& port, geom::Vec2 offset, std::vector<Candidate>& out);

// The row line of one pin of a block or a port, where push_pin_rows puts it
// at a zero offset; none when the shape does not draw the pin.
std::optional<Candidate> pin_row_candidate(const shape::ShapeRef& shape, doc::PinId pin);

// The lines of the dragged shapes moved by the offset, in their order; a
// shape not in the scope offers nothing.
std::vector<Candidate> moving_candidates(const ScopeView& drawing, std::span<const shape::ShapeId> dragged,
                                         geom::Vec2 offset);

// The lines of every shape of the scope that stands still: blocks, ports,
// text boxes, images, then areas, each in its layer order, leaving out the
// excluded shapes. Icons are never among them.
std::vector<Candidate> still_candidates(const ScopeView& drawing, std::span<const shape::ShapeId> excluded);

// The same, kept to the shapes that may offer a line within `reach` of one
// of the moving lines: every still line that near is among the answer, in
// the same order. The areas are all walked.
std::vector<Candidate> still_candidates_near(const ScopeView& drawing, std::span<const shape::ShapeId> excluded,
                                             std::span<const Candidate> moving, float reach);

// The pin rows of the block pins and ports of the scope that may lie within
// `reach` of one of the moving lines, in the order of the scope's shapes,
// leaving out the excluded pins.
std::vector<Candidate> still_pin_rows_near(const ScopeView& drawing, std::span<const doc::PinId> excluded,
                                           std::span<const Candidate> moving, float reach);

}  // namespace quernel::editor::widget
