#pragma once
// The hit passes over texts: titles, type labels, pin names, types and tags,
// and wire labels. Each text is hit in the box it is drawn in, measured in
// the same font through the painter's renderer; the texts drawn over shapes
// are grown by a slack of 4 px. A hidden title or type label is not drawn,
// so it is not hit either.

#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/label.h"
#include "editor/render/block.h"
#include "editor/render/draw_context.h"
#include "editor/render/hit_test.h"
#include "editor/render/label.h"
#include "editor/render/pin.h"
#include "editor/render/port.h"
#include "editor/render/route.h"
#include "editor/render/shown_line.h"
#include "editor/render/text.h"
#include "editor/render/title_text.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/hit/hit_sites.h"
#include "editor/widget/hit/hit_target.h"
#include "paint/anchor.h"
#include "paint/theme.h"

namespace quernel::editor::widget {

inline constexpr float TEXT_HIT_SLACK = 4.0f;

namespace hit_detail {

// Title and type boxes: the text's width plus 10 px, at least 20 px, and
// one line of 15 px whatever a line measures.
inline constexpr float LABEL_BOX_PAD = 10.0f;
inline constexpr float LABEL_BOX_MIN = 20.0f;
inline constexpr float LABEL_BOX_HEIGHT = 15.0f;

// The top of a one-line label box on its side of the rectangle: above the
// top edge, across the middle, below the bottom edge.
inline float label_box_top(const geom::Rect& r, doc::LabelSide side) {
  switch (side) {
    case doc::LabelSide::Top: return r.min.y - LABEL_BOX_HEIGHT;
    case doc::LabelSide::Center: return render::label_anchor_y(r, side) - LABEL_BOX_HEIGHT / 2.0f;
    case doc::LabelSide::Bottom: return r.max.y;
  }
  return r.min.y - LABEL_BOX_HEIGHT;
}

inline float label_box_width(float text_width) { return std::fmax(text_width + LABEL_BOX_PAD, LABEL_BOX_MIN); }

// The top and bottom of a title's or a type label's box. A label of one
// line keeps the line of 15 px on its side; one of several lines draws a
// row for each, so it is hit in the rows it is drawn in (its measured
// height, placed by the anchor it is drawn with), not only in the row next
// to its shape.
inline std::pair<float, float> label_box_rows(const geom::Rect& r, doc::LabelSide side, paint::Anchor anchor,
                                              std::string_view shown, float height) {
  if (shown.find('\n') == std::string_view::npos) {
    const float top = label_box_top(r, side);
    return {top, top + LABEL_BOX_HEIGHT};
  }
  const float top = paint::anchor_box(anchor, 0.0f, render::label_anchor_y(r, side), 0.0f, height).y;
  return {top, top + height};
}

template <class R>
geom::Vec2 measured(std::string_view text, std::size_t font, const render::DrawContext<R>& painter) {
  return painter.renderer.text_size(text, painter.font(font));
}

// A title centred over the rectangle, its offset clamped so that the text
// stays within the width: one wider than its shape stays centred.
template <class R>
bool title_holds(const geom::Rect& r, const doc::Label& title, geom::Pos2 pos, const render::DrawContext<R>& painter) {
  if (title.hidden) return false;
  const render::ShownTitle shown = render::shown_title(title.name);
  const geom::Vec2 size = measured(shown.text(), paint::FONT_TITLE, painter);
  const float w = size.x;
  const float bw = label_box_width(w);
  const float free = std::fmax(r.width() - w, 0.0f);
  const float centre = (r.min.x + r.max.x) / 2.0f +
                       render::clamp_keep_nan(title.offset.to_pixels(), -free / 2.0f, free / 2.0f);
  const auto [top, bottom] = label_box_rows(r, title.side, render::title_anchor(title.side), shown.text(), size.y);
  return holds({{centre - bw / 2.0f, top}, {centre + bw / 2.0f, bottom}}, pos, TEXT_HIT_SLACK);
}

// A type label from the block's left edge; a name's offset is clamped so
// that it ends within the width, the placeholder's is taken as stored.
template <class R>
bool type_holds(const geom::Rect& r, const doc::Label& type, geom::Pos2 pos, const render::DrawContext<R>& painter) {
  if (type.hidden) return false;
  const bool placeholder = type.name.empty();
  const std::string_view shown = placeholder ? render::ADD_TYPE : render::capped(type.name);
  const geom::Vec2 size = measured(shown, paint::FONT_TYPE, painter);
  const float w = size.x;
  float offset = type.offset.to_pixels();
  if (!placeholder) offset = render::clamp_keep_nan(offset, 0.0f, std::fmax(r.width() - w, 0.0f));
  const float left = r.min.x + offset;
  const auto [top, bottom] = label_box_rows(r, type.side, render::type_anchor(type.side), shown, size.y);
  return holds({{left, top}, {left + label_box_width(w), bottom}}, pos, TEXT_HIT_SLACK);
}

// A port's type line (or "Add type") centred one line below its name.
template <class R>
geom::Rect port_type_rect(const shape::PortShape& port, const render::DrawContext<R>& painter) {
  const geom::Vec2 size =
      measured(render::first_line_or(port.pin->type_name, render::ADD_TYPE), paint::FONT_PIN_TYPE, painter);
  return render::port_type_rect_sized(port.body(), port.points_right(), size);
}

template <class R>
std::optional<geom::Rect> pin_type_rect(const PinSite& site, const render::DrawContext<R>& painter) {
  if (const shape::BlockShape* block = site.shape->block())
    return render::estimate_bbox_for_pin_type(block->rect(), site.pin->slot.side == doc::PinSide::East,
                                              site.pin->slot.offset, site.pin->type_name, painter);
  if (const shape::PortShape* port = site.shape->port()) return port_type_rect(*port, painter);
  return std::nullopt;
}

template <class R>
std::optional<geom::Rect> pin_tag_rect(const PinSite& site, const render::DrawContext<R>& painter) {
  if (site.pin->tag_hidden) return std::nullopt;
  return site.shape->tag_text_rect_for(site.id, render::tag_text(site.pin->tag), painter);
}

// The first pin whose box for that part holds the point with the slack.
template <class Box>
std::optional<HitTarget> first_pin(std::span<const PinSite> sites, PinPart part, geom::Pos2 pos, Box&& box_of) {
  for (const PinSite& site : sites)
    if (const std::optional<geom::Rect> box = box_of(site); box && holds(*box, pos, TEXT_HIT_SLACK))
      return pin_target(site, part);
  return std::nullopt;
}

}  // namespace hit_detail

// Pass 1 over given candidates (topmost first): the scope's areas by
// ascending id, then the candidate blocks; the first title hit.
template <class R>
std::optional<shape::ShapeId> title_among(const ScopeView& drawing, std::span<const ShapeItem> topmost, geom::Pos2 pos,
                                          const render::DrawContext<R>& painter) {
  for (const auto& [id, area] : drawing.areas())
    if (hit_detail::title_holds(area.rect(), area.area->title, pos, painter)) return id;
  for (const auto& [id, shape] : topmost)
    if (const shape::BlockShape* block = shape.block())
      if (hit_detail::title_holds(block->rect(), block->block->title, pos, painter)) return id;
  return std::nullopt;
}

// The title box of an area or a candidate block under the point.
template <class R>
std::optional<shape::ShapeId> title_at_pos(const ScopeView& drawing, geom::Pos2 pos,
                                           const render::DrawContext<R>& painter) {
  return title_among(drawing, topmost_at(drawing, pos), pos, painter);
}

// Pass 2: the type label (or its placeholder) of a candidate block.
template <class R>
std::optional<HitTarget> block_type_among(std::span<const ShapeItem> topmost, geom::Pos2 pos,
                                          const render::DrawContext<R>& painter) {
  for (const auto& [id, shape] : topmost)
    if (const shape::BlockShape* block = shape.block())
      if (hit_detail::type_holds(block->rect(), block->block->type_label, pos, painter))
        return HitTarget{HitTarget::BlockType{*id.block()}};
  return std::nullopt;
}

// Passes 3 to 5: the name, the type and the tag of a candidate pin, each
// pass over every pin before the next.
template <class R>
std::optional<HitTarget> pin_text_among(std::span<const PinSite> sites, geom::Pos2 pos,
                                        const render::DrawContext<R>& painter) {
  using hit_detail::first_pin;
  if (auto hit = first_pin(sites, PinPart::Name, pos,
                           [&](const PinSite& s) { return s.shape->pin_text_rect(s.id, painter); }))
    return hit;
  if (auto hit = first_pin(sites, PinPart::Type, pos,
                           [&](const PinSite& s) { return hit_detail::pin_type_rect(s, painter); }))
    return hit;
  return first_pin(sites, PinPart::Tag, pos, [&](const PinSite& s) { return hit_detail::pin_tag_rect(s, painter); });
}

// Pass 8: a label's box on a candidate wire, without slack: above a
// horizontal edge, turned a quarter right of a vertical one.
template <class R>
std::optional<HitTarget> route_label_among(const ScopeView& drawing, std::span<const std::pair<doc::RouteId, Wire>> routes,
                                           geom::Pos2 pos, const render::DrawContext<R>& painter) {
  for (const auto& [id, wire] : routes) {
    const presentation::RouteGeometry* geometry = drawing.presentation.route(id);
    if (geometry == nullptr || wire.labels.empty()) continue;
    const geom::Vec2 size =
        hit_detail::measured(render::route_label_text(wire.route->name), paint::FONT_ROUTE_LABEL, painter);
    const presentation::LinearPlaces places(*geometry);
    for (const RouteLabelEntry& label : wire.labels) {
      const geom::Rect box = render::route_label_box(places.at(label.label->pos.raw), size);
      if (holds(box, pos)) return HitTarget{HitTarget::RouteLabel{id, label.id}};
    }
  }
  return std::nullopt;
}

}  // namespace quernel::editor::widget
