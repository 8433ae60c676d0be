/*
 * Finds alignment guides for drags, resizes and pin moves. Each entry point builds its moving
 * lines, gathers the still lines near them with its own shapes or pins left out, and hands both to
 * match_guides. match_guides merges the matching pairs at one position into an OpenGuide and emits
 * the segments in first-found order.
 */
#include "editor/widget/align/align_guides.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "editor/widget/align/align_index.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

// Pos stays at the moving line that opened the guide, while lo and hi grow to cover every line
// merged in.
struct OpenGuide {
  GuideAxis axis;
  float pos;
  float lo;
  float hi;
};

// The test is strict, and it is false whenever either side is NaN, so a NaN line matches nothing.
bool within_tolerance(float a, float b) { return std::fabs(a - b) < GUIDE_MATCH_TOLERANCE; }

Guide segment(const OpenGuide& g) {
  if (g.axis == GuideAxis::Vertical) return {{g.pos, g.lo}, {g.pos, g.hi}};
  return {{g.lo, g.pos}, {g.hi, g.pos}};
}

// The lines a resized shape offers at its new rectangle.
std::vector<Candidate> resized_lines(ShapeKind kind, const geom::Rect& r) {
  std::vector<Candidate> out;
  switch (kind) {
    case ShapeKind::Rect:
    case ShapeKind::Area:
      push_rect_edges(r, out);
      push_centre_lines(r, out);
      break;
    case ShapeKind::Port: push_side_edges(r, out); break;
    // A text box offers no line, so resize_guides returns no guides for it.
    case ShapeKind::Text: break;
    case ShapeKind::Image:
    case ShapeKind::Icon: push_rect_edges(r, out); break;
  }
  return out;
}

// Where the dragged pin's row would stand at its target slot, beside the
// target side of its block or port.
std::optional<Candidate> target_row(const ScopeView& drawing, const edit::PinPlacement& drag) {
  const doc::Pin* pin = drawing.read().doc.pin(drag.pin);
  if (pin == nullptr) return std::nullopt;
  // A pin owned by the scope itself is drawn as a port keyed by the pin; any other pin sits on its
  // owner block.
  const ShapeId owner = pin->owner == drawing.scope_key() ? ShapeId::port(drag.pin) : ShapeId::rect(pin->owner);
  const auto shape = drawing.shape(owner);
  if (!shape) return std::nullopt;
  const auto present = pin_row_candidate(*shape, drag.pin);
  if (!present) return std::nullopt;
  // The difference is signed, so a move to a lower slot gives a negative count; from slot 0 to
  // slot 2 the row moves by 2 × LADDER_STEP.
  const std::int64_t slots = static_cast<std::int64_t>(drag.slot.offset) - static_cast<std::int64_t>(pin->slot.offset);
  const float row = present->pos + geom::grid::LADDER_STEP * static_cast<float>(slots);
  const geom::Rect r = shape->gui_rect();
  // The row's point is the stub middle on the target side of the shape's present rectangle, and lo
  // = hi = x makes the row a single point.
  const float x = drag.slot.side == doc::PinSide::East ? r.max.x + STUB_MIDDLE : r.min.x - STUB_MIDDLE;
  return Candidate{row, x, x, CandidateKind::PinRow, GuideAxis::Horizontal};
}

}  // namespace

std::vector<Guide> match_guides(std::span<const Candidate> moving, std::span<const Candidate> still) {
  std::vector<Guide> out;
  if (moving.empty() || still.empty()) return out;
  const LineIndex index(still, moving.size());
  std::vector<OpenGuide> open;
  for (const Candidate& m : moving) {
    // The extents of every still line m matches: the union does not depend
    // on the order the pairs are met in.
    std::optional<OpenGuide> found;
    // Reach 1.0 exceeds the tolerance, so the double window misses no pair and within_tolerance
    // decides. For example, m at 10 over 0–5 and s at 10.49 over 20–30 are 0.49 apart, which gives
    // a guide at 10 over 0–30.
    index.near(m, 1.0, [&](std::size_t i) {
      const Candidate& s = still[i];
      if (!within_tolerance(m.pos, s.pos)) return;
      // fmin and fmax return the other argument when one is NaN, so a NaN bound drops out.
      const float lo = std::fmin(m.lo, s.lo);
      const float hi = std::fmax(m.hi, s.hi);
      if (!found) found = OpenGuide{m.axis, m.pos, lo, hi};
      found->lo = std::fmin(found->lo, lo);
      found->hi = std::fmax(found->hi, hi);
    });
    if (!found) continue;
    OpenGuide* joined = nullptr;
    // Kind is ignored when joining: an edge at 10 and a centre at 10.2 share one guide, placed at
    // 10.
    for (OpenGuide& g : open)
      if (g.axis == m.axis && within_tolerance(g.pos, m.pos)) {
        joined = &g;
        break;
      }
    if (joined == nullptr) {
      open.push_back(*found);
    } else {
      joined->lo = std::fmin(joined->lo, found->lo);
      joined->hi = std::fmax(joined->hi, found->hi);
    }
  }
  out.reserve(open.size());
  for (const OpenGuide& g : open) out.push_back(segment(g));
  return out;
}

std::vector<Guide> shape_drag_guides(const ScopeView& drawing, std::span<const ShapeId> dragged, geom::Vec2 offset) {
  const std::vector<Candidate> moving = moving_candidates(drawing, dragged, offset);
  if (moving.empty()) return {};
  return match_guides(moving, still_candidates_near(drawing, dragged, moving, GUIDE_MATCH_TOLERANCE));
}

std::vector<Guide> resize_guides(const ScopeView& drawing, ShapeId resized, const geom::Rect& rect) {
  const std::vector<Candidate> moving = resized_lines(resized.kind(), rect);
  if (moving.empty()) return {};
  return match_guides(moving,
                      still_candidates_near(drawing, std::span<const ShapeId>(&resized, 1), moving, GUIDE_MATCH_TOLERANCE));
}

std::vector<Guide> pin_drag_guides(const ScopeView& drawing, std::span<const edit::PinPlacement> drags,
                                   std::span<const doc::PinId> excluded) {
  std::vector<Candidate> moving;
  // A drag whose pin or owning shape cannot be found offers no row and is skipped.
  for (const edit::PinPlacement& drag : drags)
    if (const auto row = target_row(drawing, drag)) moving.push_back(*row);
  if (moving.empty()) return {};
  return match_guides(moving, still_pin_rows_near(drawing, excluded, moving, GUIDE_MATCH_TOLERANCE));
}

}  // namespace quernel::editor::widget
