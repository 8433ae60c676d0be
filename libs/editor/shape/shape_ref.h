#pragma once
// One shape of the scope, borrowed from the document, and the geometric
// answers hit testing, alignment, routing and the edits ask of it.

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "doc/id.h"
#include "editor/render/draw_context.h"
#include "editor/render/hit_test.h"
#include "editor/render/pin.h"
#include "editor/render/pin_place.h"
#include "editor/render/port.h"
#include "editor/shape/area.h"
#include "editor/shape/block.h"
#include "editor/shape/image.h"
#include "editor/shape/mode.h"
#include "editor/shape/port.h"
#include "editor/shape/text_box.h"
#include "geom/grid.h"
#include "geom/rect.h"

namespace quernel::editor::shape {

// Valid while the document it borrows from lives.
struct ShapeRef {
  std::variant<BlockShape, PortShape, TextShape, AreaShape, Artwork> shape;

  const BlockShape* block() const { return std::get_if<BlockShape>(&shape); }
  const PortShape* port() const { return std::get_if<PortShape>(&shape); }
  const TextShape* text() const { return std::get_if<TextShape>(&shape); }
  const AreaShape* area() const { return std::get_if<AreaShape>(&shape); }
  const Artwork* artwork() const { return std::get_if<Artwork>(&shape); }

  // The shape's world rectangle.
  geom::Rect gui_rect() const;

  // The rectangle the shape's Resized state shows it at (a block on whole
  // cells and the height ladder, an image off the grid): where a resize
  // by that corner and offset lands.
  geom::Rect resized_rect(const ShapeMode::Resized& resize) const;

  // The point a block's or an area's title is placed from: the middle of
  // the rectangle moved by the title's offset (unclamped), at the height of
  // its side. Nothing for other shapes.
  std::optional<geom::Pos2> title_anchor() const;

  // The 10 px high rectangle of the pin's stub; nothing when the pin is not
  // this block's or port's.
  std::optional<geom::Rect> pin_stub_rect(doc::PinId id) const;

  // The box of the pin's name (or "Add name") as drawn.
  template <class R>
  std::optional<geom::Rect> pin_text_rect(doc::PinId id, const render::DrawContext<R>& ctx) const {
    if (const BlockShape* b = block()) {
      const BlockPin* p = b->find_pin(id);
      if (p == nullptr) return std::nullopt;
      return render::estimate_bbox_for_pin_name(b->rect(), p->pin->slot.side == doc::PinSide::East,
                                                p->pin->slot.offset, p->pin->name, ctx);
    }
    if (const PortShape* p = port()) return p->pin_text_rect(id, ctx);
    return std::nullopt;
  }

  // The box `text` occupies when drawn as the pin's tag (font 4).
  template <class R>
  std::optional<geom::Rect> tag_text_rect_for(doc::PinId id, std::string_view text, const render::DrawContext<R>& ctx) const {
    return tag_rect_sized(id, ctx.renderer.text_size(text, ctx.font(paint::FONT_TAG)));
  }

  // The box a tag text of that size occupies beside the pin's stub, reading
  // away from the edge and centred above the pin's row; nothing when the
  // pin is not this block's or port's.
  std::optional<geom::Rect> tag_rect_sized(doc::PinId id, geom::Vec2 size) const;
};

}  // namespace quernel::editor::shape
