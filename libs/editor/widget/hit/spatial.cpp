// A scope's spatial index filled from its read view, and the cache of it.

#include "editor/widget/hit/spatial.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/render/bounds.h"
#include "editor/shape/bounds.h"
#include "editor/shape/from_document.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/hit/hit_reach.h"
#include "editor/widget/lay/refresh_routes.h"
#include "editor/widget/wires/wire_ref.h"

namespace quernel::editor::widget {
namespace {

// A shape's box: what is drawn for it, as far as hit tests reach its pins.
Entry entry_of(shape::ShapeId id, const shape::ShapeRef& ref) {
  return {HitId::of(id), shape_hit_bounds(ref, shape::shape_bounds_at(ref, ref.gui_rect()))};
}

template <class Layer>
void add_layer(std::vector<Entry>& out, const Layer& layer) {
  for (const auto& [id, value] : layer) out.push_back(entry_of(id, shape::ShapeRef{value}));
}

}  // namespace

SpatialIndex SpatialIndex::from_drawing(const ScopeView& drawing) {
  const doc::DocView view = drawing.read();
  std::vector<Entry> entries;
  // A block's box reaches its pins (their stubs, labels and rows, which a
  // block too short for them draws below itself), so its shape gathers
  // them; whether it holds blocks of its own plays no part.
  const std::vector<doc::BlockId> children = child_blocks(view.doc, view.index, drawing.scope());
  for (const doc::BlockId id : children)
    entries.push_back(entry_of(shape::ShapeId::rect(id), shape::ShapeRef{shape::block_shape(view, id, *view.doc.block(id))}));
  add_layer(entries, drawing.ports_layer());
  add_layer(entries, drawing.texts_layer());
  add_layer(entries, drawing.images_layer());
  add_layer(entries, drawing.areas());
  for (const doc::BlockId id : children)
    if (const auto icon = shape::icon_artwork(view, *view.doc.block(id))) {
      const shape::ShapeRef art{*icon};
      entries.push_back({HitId::of(shape::ShapeId::icon(id)), shape::shape_bounds_at(art, art.gui_rect())});
    }
  // The scope's wires with geometry; `auto_route` tells which the read
  // document holds in this scope.
  if (const doc::BlockIndex* members = view.index.scope(drawing.scope_key()))
    for (const doc::RouteId id : members->routes) {
      const presentation::RouteGeometry* geometry = drawing.presentation.route(id);
      if (geometry == nullptr) continue;
      if (const auto wire = drawing.auto_route(id))
        entries.push_back({HitId::of(id), route_hit_bounds(*wire, *geometry,
                                                           render::route_bounds(WireRef::of(*wire).ref(), *geometry))});
    }
  return of_entries(std::move(entries));
}

const SpatialIndex& CachedIndex::get(doc::DocIndex& doc_index, const doc::Document& document,
                                     const BlockPath& scopes, presentation::Presentation& presentation) {
  const std::optional<doc::BlockId> wanted = scopes.last();
  if (index && scope == wanted && stamp == document.stamp() && extents == presentation.extents.revision())
    return *index;
  index.reset();
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  const doc::DocView view = doc_index.view(document);
  presentation.refresh_scope_accents(view, wanted.value_or(doc::ROOT));
  refresh_scope_routes(presentation, view, wanted.value_or(doc::ROOT));
  const ScopeView drawing{.document = document,
                          .index = doc_index,
                          .scopes = scopes,
                          .presentation = presentation,
                          .gesture = idle};
  index = SpatialIndex::from_drawing(drawing);
  scope = wanted;
  stamp = document.stamp();
  extents = presentation.extents.revision();
  return *index;
}

}  // namespace quernel::editor::widget
