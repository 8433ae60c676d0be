#include "editor/shape/shape_ref.h"

#include "doc/overloaded.h"
#include "geom/grid.h"

namespace quernel::editor::shape {

namespace {

geom::Pos2 title_anchor_of(const geom::Rect& r, const doc::Label& label) {
  const float x = (r.min.x + r.max.x) / 2.0f + label.offset.to_pixels();
  return {x, render::label_anchor_y(r, label.side)};
}

}  // namespace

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

std::optional<geom::Pos2> ShapeRef::title_anchor() const {
  if (const BlockShape* b = block()) return title_anchor_of(b->rect(), b->block->title);
  if (const AreaShape* a = area()) return title_anchor_of(a->rect(), a->area->title);
  return std::nullopt;
}

std::optional<geom::Rect> ShapeRef::pin_stub_rect(doc::PinId id) const {
  constexpr float half = 5.0f;
  if (const BlockShape* b = block()) {
    const BlockPin* p = b->find_pin(id);
    if (p == nullptr) return std::nullopt;
    const geom::Rect r = b->rect();
    const float row = geom::grid::pin_row(r.min.y, p->pin->slot.offset);
    if (p->pin->slot.side == doc::PinSide::East)
      return geom::Rect{{r.max.x, row - half}, {r.max.x + render::STUB_LENGTH, row + half}};
    return geom::Rect{{r.min.x - render::STUB_LENGTH, row - half}, {r.min.x, row + half}};
  }
  if (const PortShape* p = port()) {
    if (p->id != id) return std::nullopt;
    const geom::Rect body = p->body();
    const float cy = (body.min.y + body.max.y) / 2.0f;
    if (p->points_right())
      return geom::Rect{{body.max.x, cy - half}, {body.max.x + render::STUB_LENGTH, cy + half}};
    return geom::Rect{{body.min.x - render::STUB_LENGTH, cy - half}, {body.min.x, cy + half}};
  }
  return std::nullopt;
}

}  // namespace quernel::editor::shape
