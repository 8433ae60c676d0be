/*
 * Answers geometric questions about one borrowed shape by dispatching on the alternative its
 * variant holds. It gives the world rectangle, the rectangle under a resize, the title anchor of a
 * block or area, and the stub and tag boxes beside a pin. A block pin sits on the grid row of its
 * slot offset, on the east edge or else the west. A port uses the vertical middle of its body and
 * the side it points to. Every shape without pins answers nothing to pin queries.
 */
#include "editor/shape/shape_ref.h"

#include "doc/overloaded.h"
#include "geom/grid.h"

namespace quernel::editor::shape {

namespace {

// The x is the horizontal centre plus the label offset in pixels, not clamped to the rectangle,
// and the y depends on the label's side. For a rectangle 0..300 with offset -400 px, x = 150 - 400
// = -250.
geom::Pos2 title_anchor_of(const geom::Rect& r, const doc::Label& label) {
  const float x = (r.min.x + r.max.x) / 2.0f + label.offset.to_pixels();
  return {x, render::label_anchor_y(r, label.side)};
}

}  // namespace

// A port reports its body, and artwork stores its rectangle as a plain field instead of a method.
geom::Rect ShapeRef::gui_rect() const {
  return std::visit(doc::Overloaded{
                        [](const BlockShape& b) { return b.rect(); },
                        [](const PortShape& p) { return p.body(); },
                        [](const TextShape& t) { return t.rect(); },
                        [](const AreaShape& a) { return a.rect(); },
                        [](const Artwork& a) { return a.rect; },
                    },
                    shape);
}

geom::Rect ShapeRef::resized_rect(const ShapeMode::Resized& resize) const {
  // The generic lambda is instantiated for all five alternatives, so each of them must offer
  // resized_rect(resize).
  return std::visit([&resize](const auto& s) { return s.resized_rect(resize); }, shape);
}

std::optional<geom::Pos2> ShapeRef::title_anchor() const {
  if (const BlockShape* b = block()) return title_anchor_of(b->rect(), b->block->title);
  if (const AreaShape* a = area()) return title_anchor_of(a->rect(), a->area->title);
  return std::nullopt;
}

std::optional<geom::Rect> ShapeRef::pin_stub_rect(doc::PinId id) const {
  // This is half the stub's height, which gives every stub 10 px centred on the pin's row.
  constexpr float half = 5.0f;
  if (const BlockShape* b = block()) {
    const BlockPin* p = b->find_pin(id);
    if (p == nullptr) return std::nullopt;
    const geom::Rect r = b->rect();
    const float row = geom::grid::pin_row(r.min.y, p->pin->slot.offset);
    // Any side other than East is placed on the west edge.
    if (p->pin->slot.side == doc::PinSide::East)
      return geom::Rect{{r.max.x, row - half}, {r.max.x + render::STUB_LENGTH, row + half}};
    return geom::Rect{{r.min.x - render::STUB_LENGTH, row - half}, {r.min.x, row + half}};
  }
  if (const PortShape* p = port()) {
    if (p->id != id) return std::nullopt;
    const geom::Rect body = p->body();
    const float cy = (body.min.y + body.max.y) / 2.0f;
    // The stub sits on the side the port points to, at the body's vertical middle. A body 0..75 by
    // 0..30 pointing right gives a stub 75..90 by 10..20.
    if (p->points_right())
      return geom::Rect{{body.max.x, cy - half}, {body.max.x + render::STUB_LENGTH, cy + half}};
    return geom::Rect{{body.min.x - render::STUB_LENGTH, cy - half}, {body.min.x, cy + half}};
  }
  return std::nullopt;
}

std::optional<geom::Rect> ShapeRef::tag_rect_sized(doc::PinId id, geom::Vec2 size) const {
  float x_right = 0.0f;  // where a tag starts when it reads rightwards
  float x_left = 0.0f;   // where it ends when it reads leftwards
  float y = 0.0f;
  bool rightwards = false;
  if (const BlockShape* b = block()) {
    const BlockPin* p = b->find_pin(id);
    if (p == nullptr) return std::nullopt;
    const geom::Rect r = b->rect();
    rightwards = p->pin->slot.side == doc::PinSide::East;
    x_right = r.max.x + render::TAG_GAP;
    x_left = r.min.x - render::TAG_GAP;
    y = geom::grid::pin_row(r.min.y, p->pin->slot.offset);
  } else if (const PortShape* port_shape = port()) {
    // A port shape answers only for its own pin id.
    if (port_shape->id != id) return std::nullopt;
    const geom::Rect body = port_shape->body();
    rightwards = port_shape->points_right();
    x_right = body.max.x + render::TAG_GAP;
    x_left = body.min.x - render::TAG_GAP;
    y = (body.min.y + body.max.y) / 2.0f;
  } else {
    return std::nullopt;
  }
  // A rightward tag starts one gap past the right edge. A leftward tag ends one gap before the
  // left edge, so its start subtracts the text width.
  const float x0 = rightwards ? x_right : x_left - size.x;
  // The box is centred TAG_LIFT above the pin's row rather than on it. For a west pin on row 30,
  // the top is 30 - 9.45 - h/2 and the right edge is -3.75.
  const float y0 = y - render::TAG_LIFT - size.y / 2.0f;
  return geom::Rect{{x0, y0}, {x0 + size.x, y0 + size.y}};
}

}  // namespace quernel::editor::shape
