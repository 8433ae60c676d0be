// The scope's R-tree: Boost.Geometry's, bulk-loaded by its range
// constructor (which packs the tree) and only queried afterwards.

#include "editor/widget/boxes/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include <boost/iterator/function_output_iterator.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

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

}  // namespace quernel::editor::widget
