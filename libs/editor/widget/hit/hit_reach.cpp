#include "editor/widget/hit/hit_reach.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "editor/render/bounds.h"
#include "editor/render/hit_test.h"
#include "editor/render/pin.h"
#include "editor/render/port.h"
#include "editor/render/route.h"
#include "editor/render/shown_line.h"
#include "editor/render/text.h"
#include "editor/render/title_text.h"
#include "editor/widget/hit/hit_sites.h"
#include "editor/widget/hit/hit_target.h"
#include "editor/widget/hit/hit_texts.h"
#include "paint/theme.h"

namespace quernel::editor::widget {
namespace {

float font_size(std::size_t font) {
  static const paint::Theme stock = paint::Theme::stock();
  return stock.font_sizes[font];
}

// A width no text measures past in one of the theme's fonts.
float width_in(std::string_view text, std::size_t font) { return render::width_bound(text, font_size(font)); }
// A size no text measures past, unwrapped, in one of the theme's fonts.
geom::Vec2 size_in(std::string_view text, std::size_t font) { return render::size_bound(text, font_size(font)); }

struct Reach {
  geom::Rect box;
  void add(float x0, float y0, float x1, float y1) {
    box = {{std::fmin(box.min.x, x0), std::fmin(box.min.y, y0)}, {std::fmax(box.max.x, x1), std::fmax(box.max.y, y1)}};
  }
  void add(const geom::Rect& r) { add(r.min.x, r.min.y, r.max.x, r.max.y); }
  // A text's box with the hit tests' slack around it.
  void add_text(const geom::Rect& text) { add(grown(text, TEXT_HIT_SLACK)); }
};

// A pin's stub at its stored row with the anchor margin around it.
void add_stub(Reach& reach, const shape::ShapeRef& shape, doc::PinId pin) {
  if (const auto stub = shape.pin_stub_rect(pin)) reach.add(grown(*stub, ROUTE_HIT_MARGIN));
}

// A tag (or "+tag") of every line it has, placed as the hit test places the
// measured one.
void add_tag(Reach& reach, const shape::ShapeRef& shape, doc::PinId id, const doc::Pin& pin) {
  if (pin.tag_hidden) return;
  if (const auto box = shape.tag_rect_sized(id, size_in(render::tag_text(pin.tag), paint::FONT_TAG)))
    reach.add_text(*box);
}

// A title's box: centred on the rectangle when wider than it, else within
// its width, padded, one line (or all its rows) above, across or below it.
void add_title(Reach& reach, const geom::Rect& r, const doc::Label& title) {
  if (title.hidden) return;
  // Bounded by what is drawn: a long name shows only its head.
  const render::ShownTitle shown = render::shown_title(title.name);
  const geom::Vec2 size = size_in(shown.text(), paint::FONT_TITLE);
  const float half = std::fmax(r.width(), size.x) / 2.0f + hit_detail::LABEL_BOX_MIN / 2.0f + TEXT_HIT_SLACK;
  const float cx = (r.min.x + r.max.x) / 2.0f;
  const float rows = std::fmax(hit_detail::LABEL_BOX_HEIGHT, size.y) + TEXT_HIT_SLACK;
  reach.add(cx - half, r.min.y - rows, cx + half, r.max.y + rows);
}

// A named type label from the left edge, within the width unless wider.
void add_type(Reach& reach, const geom::Rect& r, const doc::Label& type) {
  if (type.hidden || type.name.empty()) return;
  const geom::Vec2 size = size_in(render::capped(type.name), paint::FONT_TYPE);
  const float right = std::fmax(r.max.x, r.min.x + size.x) + hit_detail::LABEL_BOX_MIN;
  // Every row it draws, as for titles.
  const float line = std::fmax(hit_detail::LABEL_BOX_HEIGHT, size.y) + TEXT_HIT_SLACK;
  reach.add(r.min.x - TEXT_HIT_SLACK, r.min.y - line, right + TEXT_HIT_SLACK, r.max.y + line);
}

void add_block(Reach& reach, const shape::ShapeRef& shape, const shape::BlockShape& block) {
  const geom::Rect r = block.rect();
  add_title(reach, r, block.block->title);
  add_type(reach, r, block.block->type_label);
  for (const shape::BlockPin& p : block.pins) {
    const doc::Pin& pin = *p.pin;
    const bool east = pin.slot.side == doc::PinSide::East;
    const float row = geom::grid::pin_row(r.min.y, pin.slot.offset);
    add_stub(reach, shape, p.id);
    add_tag(reach, shape, p.id, pin);
    reach.add_text(render::pin_label_box_sized(
        r, east, row, size_in(render::first_line_or(pin.name, render::ADD_NAME), paint::FONT_PIN_NAME)));
    reach.add_text(render::pin_label_box_sized(
        r, east, row + render::TYPE_LINE_DROP,
        size_in(render::first_line_or(pin.type_name, render::ADD_TYPE), paint::FONT_PIN_TYPE)));
  }
  // The "Add type" placeholder takes the stored offset unclamped.
  const doc::Label& type = block.block->type_label;
  if (!type.hidden && type.name.empty()) {
    const float left = r.min.x + type.offset.to_pixels();
    const float w = hit_detail::label_box_width(width_in(render::ADD_TYPE, paint::FONT_TYPE));
    const float above = hit_detail::LABEL_BOX_HEIGHT + TEXT_HIT_SLACK;
    reach.add(left - TEXT_HIT_SLACK, r.min.y - above, left + w + TEXT_HIT_SLACK, r.max.y + above);
  }
}

void add_port(Reach& reach, const shape::ShapeRef& shape, const shape::PortShape& port) {
  const geom::Rect body = port.body();
  const bool right = port.points_right();
  add_stub(reach, shape, port.id);
  add_tag(reach, shape, port.id, *port.pin);
  reach.add_text(render::port_name_rect_sized(
      body, right, size_in(render::first_line_or(port.pin->name, render::ADD_NAME), paint::FONT_PIN_NAME)));
  reach.add_text(render::port_type_rect_sized(
      body, right, size_in(render::first_line_or(port.pin->type_name, render::ADD_TYPE), paint::FONT_PIN_TYPE)));
}

}  // namespace

geom::Rect shape_hit_bounds(const shape::ShapeRef& shape, const geom::Rect& bounds) {
  Reach reach{bounds};
  if (const shape::BlockShape* block = shape.block()) add_block(reach, shape, *block);
  if (const shape::PortShape* port = shape.port()) add_port(reach, shape, *port);
  if (const shape::AreaShape* area = shape.area()) add_title(reach, area->rect(), area->area->title);
  return reach.box;
}

geom::Rect route_hit_bounds(const Wire& wire, const presentation::RouteGeometry& geometry, const geom::Rect& bounds) {
  if (wire.labels.empty()) return bounds;
  // Each label's box at its own place, which lies off the wire's points
  // when its distance is negative (before the start) and holds every line
  // of the name.
  const geom::Vec2 size = size_in(render::route_label_text(wire.route->name), paint::FONT_ROUTE_LABEL);
  Reach reach{bounds};
  const presentation::LinearPlaces places(geometry);
  for (const RouteLabelEntry& label : wire.labels) reach.add(render::route_label_box(places.at(label.label->pos.raw), size));
  return reach.box;
}

}  // namespace quernel::editor::widget
