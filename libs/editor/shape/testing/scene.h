/*
 * Draws one scope's members into a test renderer in a fixed layer order. It looks up each shape's
 * mode and each route's look in a SceneStates value. Shapes are built from the document view on
 * every call, and any member whose builder returns nothing is skipped. Block shapes are built once
 * and walked three times, so icons and pins are drawn after all block bodies. Text boxes draw
 * last, using the presentation's measured extents.
 */
#pragma once
// Draws every shape and wire of one scope in the order of the scene passes
// (images, areas, block bodies, icons, block pins, ports, wires, text
// boxes), each in the state a test asks for; Plain otherwise.

#include <map>
#include <optional>
#include <vector>

#include "doc/doc_index.h"
#include "editor/presentation/presentation.h"
#include "editor/render/route.h"
#include "editor/shape/from_document.h"
#include "editor/shape/mode.h"
#include "editor/shape/shape_id.h"

namespace quernel::editor::testing {

// Both maps use their keys' ordering; for shape ids that is kind first, then number.
struct SceneStates {
  std::map<shape::ShapeId, shape::ShapeMode> shapes;
  std::map<doc::RouteId, render::RouteLook> routes;

  const shape::ShapeMode& of(shape::ShapeId id) const {
    // Ids absent from the map get this one default-constructed mode. Being static, the returned
    // reference outlives the call.
    static const shape::ShapeMode plain;
    const auto it = shapes.find(id);
    return it == shapes.end() ? plain : it->second;
  }
};

template <class R>
void draw_scope(const doc::DocView& view, doc::BlockId scope, const presentation::Presentation& presentation,
                const render::DrawContext<R>& ctx, const SceneStates& states = {}) {
  // A block that the index does not know as a scope draws nothing.
  const doc::BlockIndex* members = view.index.scope(scope);
  if (members == nullptr) return;
  // The root scope is passed to the presentation as no key at all.
  const std::optional<doc::BlockId> scope_key =
      scope == doc::ROOT ? std::nullopt : std::optional<doc::BlockId>(scope);
  const presentation::ShapeAccents accents = presentation.shape_accents(scope_key);

  for (const doc::ImageId id : members->images)
    if (const auto art = shape::image_artwork(view, id)) art->render_ng(states.of(shape::ShapeId::image(id)), ctx);
  for (const doc::AreaId id : members->areas)
    if (const auto area = shape::area_shape(view, id)) area->render_ng(states.of(shape::ShapeId::area(id)), ctx);
  // Collected first so each block shape is built once and reused for bodies, icons and pins.
  std::vector<std::pair<doc::BlockId, shape::BlockShape>> blocks;
  for (const doc::BlockId id : members->children)
    if (auto block = shape::block_shape(view, id)) blocks.emplace_back(id, std::move(*block));
  for (const auto& [id, block] : blocks) block.render_ng(states.of(shape::ShapeId::rect(id)), ctx);
  for (const auto& [id, block] : blocks)
    if (const auto icon = shape::icon_artwork(view, id)) icon->render_ng(states.of(shape::ShapeId::icon(id)), ctx);
  // Only the pin pass and the ports take the scope's accents.
  for (const auto& [id, block] : blocks) block.render_pins_ng(accents, states.of(shape::ShapeId::rect(id)), ctx);
  for (const doc::PinId id : members->pins)
    if (const auto port = shape::port_shape(view, id)) port->render_ng(accents, states.of(shape::ShapeId::port(id)), ctx);
  for (const doc::RouteId id : members->routes) {
    const doc::Route* route = view.doc.route(id);
    const presentation::RouteGeometry* geometry = presentation.route(id);
    // A route missing from the document, or without computed geometry, is skipped.
    if (route == nullptr || geometry == nullptr) continue;
    std::vector<render::RouteLabelAt> labels;
    // Labels whose record is gone from the document are dropped; a route without an index entry
    // draws with no labels.
    if (const doc::RouteIndex* entry = view.index.route(id))
      for (const doc::RouteLabelId label : entry->labels)
        if (const doc::RouteLabel* record = view.doc.route_label(label)) labels.push_back({label, record->pos});
    const auto look = states.routes.find(id);
    // Routes absent from states draw Plain, and the label filter shows every label.
    render::render_route(ctx, render::RouteRef{route, labels}, *geometry,
                         look == states.routes.end() ? render::RouteLook::Plain : look->second,
                         render::LabelFilter::show_all());
  }
  for (const doc::TextId id : members->texts)
    if (const auto text = shape::text_shape(view, id, presentation.extents))
      text->render_ng(states.of(shape::ShapeId::text(id)), ctx);
}

}  // namespace quernel::editor::testing
