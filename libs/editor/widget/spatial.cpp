// The scope's R-tree: Boost.Geometry's, bulk-loaded by its range
// constructor (which packs the tree) and only queried afterwards.

#include "editor/widget/spatial.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include <boost/iterator/function_output_iterator.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/render/bounds.h"
#include "editor/shape/bounds.h"
#include "editor/shape/from_document.h"
#include "editor/widget/drawing.h"
#include "editor/widget/hit_reach.h"
#include "editor/widget/refresh_routes.h"
#include "editor/widget/wire_ref.h"

namespace quernel::editor::widget {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
// The box and the entry's place in the entry list.
using Value = std::pair<Box, std::uint32_t>;

constexpr std::uint32_t ROUTE_TAG = 6;

Box box_of(const geom::Rect& r) { return Box(Point(r.min.x, r.min.y), Point(r.max.x, r.max.y)); }

bool has_nan(const geom::Rect& r) {
  return std::isnan(r.min.x) || std::isnan(r.min.y) || std::isnan(r.max.x) || std::isnan(r.max.y);
}

// A shape's box: what is drawn for it, as far as hit tests reach its pins.
Entry entry_of(shape::ShapeId id, const shape::ShapeRef& ref) {
  return {HitId::of(id), shape_hit_bounds(ref, shape::shape_bounds_at(ref, ref.gui_rect()))};
}

template <class Layer>
void add_layer(std::vector<Entry>& out, const Layer& layer) {
  for (const auto& [id, value] : layer) out.push_back(entry_of(id, shape::ShapeRef{value}));
}

}  // namespace

struct SpatialIndex::Tree {
  std::vector<Entry> entries;
  // Packing ignores the insertion algorithm; nodes of 32 made both the
  // build of a 10,000-entry scope and a point query faster than 16.
  bgi::rtree<Value, bgi::rstar<32>> rtree;
};

std::uint32_t HitId::tag() const {
  if (const shape::ShapeId* id = shape()) return static_cast<std::uint32_t>(id->kind());
  return ROUTE_TAG;
}

std::uint32_t HitId::number() const {
  if (const shape::ShapeId* id = shape()) return id->number();
  return route()->value;
}

SpatialIndex SpatialIndex::from_drawing(const Drawing& drawing) {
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
    if (!view.doc.block(id)->icon.is_none())
      if (const auto icon = shape::icon_artwork(view, id)) {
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

SpatialIndex SpatialIndex::of_entries(std::vector<Entry> entries) {
  std::vector<Value> values;
  values.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    values.emplace_back(box_of(entries[i].box), static_cast<std::uint32_t>(i));
  SpatialIndex out;
  out.tree_ = std::make_shared<const Tree>(Tree{std::move(entries), {values.begin(), values.end()}});
  return out;
}

std::vector<Entry> SpatialIndex::query(const geom::Rect& corners) const {
  std::vector<Entry> out;
  if (tree_ == nullptr || has_nan(corners)) return out;
  const geom::Rect box{{std::min(corners.min.x, corners.max.x), std::min(corners.min.y, corners.max.y)},
                       {std::max(corners.min.x, corners.max.x), std::max(corners.min.y, corners.max.y)}};
  // Boost's box intersection is closed: boxes that only touch meet.
  tree_->rtree.query(bgi::intersects(box_of(box)), boost::make_function_output_iterator([&](const Value& v) {
                       out.push_back(tree_->entries[v.second]);
                     }));
  return out;
}

std::size_t SpatialIndex::size() const { return tree_ == nullptr ? 0 : tree_->entries.size(); }

const SpatialIndex& CachedIndex::get(doc::DocIndex& doc_index, const doc::Document& document,
                                     const BlockPath& scopes, presentation::Presentation& presentation) {
  const std::optional<doc::BlockId> wanted = scopes.last();
  if (index && scope == wanted && stamp == document.stamp() && extents == presentation.extents.revision())
    return *index;
  index.reset();
  gesture::Gesture idle = gesture::Gesture::idle(edit::describe::IDLE, false);
  const doc::DocView view = doc_index.view(document);
  presentation.refresh_accents(document);
  refresh_routes(presentation, view);
  const Drawing drawing{.document = document,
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
