/*
 * Collects the alignment lines of shapes: the dragged ones moved by the drag offset, and the still
 * ones of a scope, optionally only those near the moving lines. Each shape kind is chosen by
 * visiting its shape value, and all candidates go through line() in a fixed order. Pin rows stand
 * half a stub outside the shape's edge and are points, with lo equal to hi.
 */
#include "editor/widget/align/align_candidates.h"

#include <algorithm>

#include "doc/overloaded.h"
#include "geom/grid.h"
#include "editor/widget/align/align_near.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

// Shifts both corners by the offset, keeping the size.
constexpr geom::Rect moved(const geom::Rect& r, geom::Vec2 offset) { return {r.min + offset, r.max + offset}; }

Candidate line(float pos, float lo, float hi, CandidateKind kind, GuideAxis axis) { return {pos, lo, hi, kind, axis}; }

// A block or an area: edges, then centre lines.
void push_frame(const geom::Rect& r, std::vector<Candidate>& out) {
  push_rect_edges(r, out);
  push_centre_lines(r, out);
}

// A pin's row line at the middle of its stub, moved by the offset.
Candidate row_line(float row, float stub_middle, geom::Vec2 offset) {
  const float x = stub_middle + offset.x;
  // lo and hi are both x, so the row is a single point on its horizontal line.
  return line(row + offset.y, x, x, CandidateKind::PinRow, GuideAxis::Horizontal);
}

Candidate block_pin_row(const geom::Rect& r, const doc::Pin& pin, geom::Vec2 offset) {
  // East pins stand to the right of max.x, every other side to the left of min.x; with min.x 30
  // and max.x 150 an east pin stands at 157.5, a west one at 22.5.
  const float x = pin.slot.side == doc::PinSide::East ? r.max.x + STUB_MIDDLE : r.min.x - STUB_MIDDLE;
  return row_line(geom::grid::pin_row(r.min.y, pin.slot.offset), x, offset);
}

Candidate port_row(const shape::PortShape& port, geom::Vec2 offset) {
  const geom::Rect body = port.body();
  const float x = port.points_right() ? body.max.x + STUB_MIDDLE : body.min.x - STUB_MIDDLE;
  // A port's row is the vertical middle of its body.
  return row_line((body.min.y + body.max.y) / 2.0f, x, offset);
}

// The lines of the given shapes and of every area, the excluded left out.
std::vector<Candidate> still_lines(const ScopeView& drawing, const std::vector<ShapeItem>& shapes,
                                   std::span<const ShapeId> excluded) {
  // The exclusions are sorted once so each shape is tested by binary search; duplicates in them do
  // no harm.
  std::vector<ShapeId> skip(excluded.begin(), excluded.end());
  std::sort(skip.begin(), skip.end());
  const auto skipped = [&](ShapeId id) { return std::binary_search(skip.begin(), skip.end(), id); };
  std::vector<Candidate> out;
  for (const auto& [id, shape] : shapes)
    if (!skipped(id)) shape_candidates(id, shape, {}, out);
  // Areas are walked apart from the shape list and offer only their frame.
  for (const auto& [id, area] : drawing.areas())
    if (!skipped(id)) push_frame(area.rect(), out);
  return out;
}

}  // namespace

void push_side_edges(const geom::Rect& r, std::vector<Candidate>& out) {
  out.push_back(line(r.min.x, r.min.y, r.max.y, CandidateKind::Edge, GuideAxis::Vertical));
  out.push_back(line(r.max.x, r.min.y, r.max.y, CandidateKind::Edge, GuideAxis::Vertical));
}

void push_centre_lines(const geom::Rect& r, std::vector<Candidate>& out) {
  const geom::Pos2 c = r.center();
  out.push_back(line(c.x, r.min.y, r.max.y, CandidateKind::Center, GuideAxis::Vertical));
  out.push_back(line(c.y, r.min.x, r.max.x, CandidateKind::Center, GuideAxis::Horizontal));
}

void push_rect_edges(const geom::Rect& r, std::vector<Candidate>& out) {
  push_side_edges(r, out);
  out.push_back(line(r.min.y, r.min.x, r.max.x, CandidateKind::Edge, GuideAxis::Horizontal));
  out.push_back(line(r.max.y, r.min.x, r.max.x, CandidateKind::Edge, GuideAxis::Horizontal));
}

void push_pin_rows(const shape::BlockShape& block, geom::Vec2 offset, std::vector<Candidate>& out) {
  const geom::Rect r = block.rect();
  // One row per pin, in the block's pin order; the rect is not moved, only the row line gets the
  // offset.
  for (const shape::BlockPin& p : block.pins) out.push_back(block_pin_row(r, *p.pin, offset));
}

void push_pin_rows(const shape::PortShape& port, geom::Vec2 offset, std::vector<Candidate>& out) {
  out.push_back(port_row(port, offset));
}

std::optional<Candidate> pin_row_candidate(const shape::ShapeRef& shape, doc::PinId pin) {
  if (const shape::BlockShape* block = shape.block()) {
    const shape::BlockPin* p = block->find_pin(pin);
    // A pin the block does not draw gives no candidate.
    if (p == nullptr) return std::nullopt;
    return block_pin_row(block->rect(), *p->pin, {});
  }
  // A port answers only for its own pin id.
  if (const shape::PortShape* port = shape.port(); port != nullptr && port->id == pin) return port_row(*port, {});
  return std::nullopt;
}

// The shape value tells the kinds apart; an image and an icon, the two
// kinds it shares, offer the same lines, so the id is not consulted.
void shape_candidates(ShapeId /*id*/, const shape::ShapeRef& shape, geom::Vec2 offset, std::vector<Candidate>& out) {
  // The gui rect is moved first, so edges, centres and the text corner all carry the offset.
  const geom::Rect r = moved(shape.gui_rect(), offset);
  std::visit(doc::Overloaded{
                 [&](const shape::BlockShape& block) {
                   push_frame(r, out);
                   push_pin_rows(block, offset, out);
                 },
                 [&](const shape::AreaShape&) { push_frame(r, out); },
                 [&](const shape::PortShape& port) {
                   push_pin_rows(port, offset, out);
                   push_side_edges(r, out);
                 },
                 [&](const shape::TextShape&) {
                   // A text box offers only its top-left corner, as two zero-extent lines.
                   out.push_back(line(r.min.x, r.min.y, r.min.y, CandidateKind::Edge, GuideAxis::Vertical));
                   out.push_back(line(r.min.y, r.min.x, r.min.x, CandidateKind::Edge, GuideAxis::Horizontal));
                 },
                 [&](const shape::Artwork&) {
                   const geom::Pos2 c = r.center();
                   // An image or icon offers its centre point, as two zero-extent lines.
                   out.push_back(line(c.x, c.y, c.y, CandidateKind::Center, GuideAxis::Vertical));
                   out.push_back(line(c.y, c.x, c.x, CandidateKind::Center, GuideAxis::Horizontal));
                 },
             },
             shape.shape);
}

std::vector<Candidate> moving_candidates(const ScopeView& drawing, std::span<const ShapeId> dragged, geom::Vec2 offset) {
  std::vector<Candidate> out;
  for (const ShapeId id : dragged)
    if (const auto shape = drawing.shape(id)) shape_candidates(id, *shape, offset, out);
  return out;
}

std::vector<Candidate> still_candidates(const ScopeView& drawing, std::span<const ShapeId> excluded) {
  return still_lines(drawing, drawing.shapes(), excluded);
}

std::vector<Candidate> still_candidates_near(const ScopeView& drawing, std::span<const ShapeId> excluded,
                                             std::span<const Candidate> moving, float reach) {
  // Only shapes that shapes_near_lines finds within reach are turned into lines; still_lines still
  // walks every area.
  return still_lines(drawing, shapes_near_lines(drawing, moving, reach), excluded);
}

std::vector<Candidate> still_pin_rows_near(const ScopeView& drawing, std::span<const doc::PinId> excluded,
                                           std::span<const Candidate> moving, float reach) {
  std::vector<doc::PinId> skip(excluded.begin(), excluded.end());
  std::sort(skip.begin(), skip.end());
  // Pins are excluded by pin id, not shape id, so a block keeps the rows of its other pins.
  const auto skipped = [&](doc::PinId id) { return std::binary_search(skip.begin(), skip.end(), id); };
  std::vector<Candidate> out;
  for (const auto& [id, shape] : shapes_near_lines(drawing, moving, reach)) {
    if (const shape::BlockShape* block = shape.block()) {
      const geom::Rect r = block->rect();
      for (const shape::BlockPin& p : block->pins)
        if (!skipped(p.id)) out.push_back(block_pin_row(r, *p.pin, {}));
    } else if (const shape::PortShape* port = shape.port(); port != nullptr && !skipped(port->id)) {
      out.push_back(port_row(*port, {}));
    }
  }
  return out;
}

}  // namespace quernel::editor::widget
