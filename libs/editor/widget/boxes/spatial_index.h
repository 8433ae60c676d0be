#pragma once
// The shapes, areas, icons and wires of one scope by their boxes, so that a
// hit test looks only at what lies near the pointer: an R-tree bulk-loaded
// once and only read afterwards. The cache that keeps a scope's index is in
// hit/spatial.h, and `from_drawing` is defined there too: filling the index
// reads the scope through its view and lays its wires, both above this room.
//
// The tree itself lives in spatial_index.cpp alone; its headers compile
// slowly.

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "doc/id.h"
#include "editor/shape/shape_id.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

// What an entry stands for: a shape of the scope or a wire.
struct HitId {
  std::variant<shape::ShapeId, doc::RouteId> target;

  static HitId of(shape::ShapeId id) { return HitId{id}; }
  static HitId of(doc::RouteId id) { return HitId{id}; }

  const shape::ShapeId* shape() const { return std::get_if<shape::ShapeId>(&target); }
  const doc::RouteId* route() const { return std::get_if<doc::RouteId>(&target); }

  // 0 to 5: the shape's kind; 6: a wire.
  std::uint32_t tag() const;
  // The entity's id (for an icon, its block's).
  std::uint32_t number() const;

  friend bool operator==(const HitId&, const HitId&) = default;
  friend auto operator<=>(const HitId& a, const HitId& b) {
    return std::pair(a.tag(), a.number()) <=> std::pair(b.tag(), b.number());
  }
};

// One indexed item and its box in world pixels, grown well beyond what is
// drawn for it: a query answers candidates that the caller tests exactly.
struct Entry {
  HitId id;
  geom::Rect box;
  friend bool operator==(const Entry&, const Entry&) = default;
};

struct ScopeView;

struct SpatialIndex {
  // The index of the view's current scope, read through the view and its
  // presentation: the shapes in layer order, the areas, the icons of the
  // child blocks and every wire the presentation holds geometry for.
  static SpatialIndex from_drawing(const ScopeView& drawing);
  // The entries bulk-loaded into one tree.
  static SpatialIndex of_entries(std::vector<Entry> entries);

  // Every entry whose box meets the box spanned by the rectangle's two
  // corners, taken in either order, edges included. Nothing when a corner
  // has a NaN coordinate. The order is the tree's and means nothing.
  std::vector<Entry> query(const geom::Rect& corners) const;

  std::size_t size() const;

 private:
  struct Tree;
  // Never changed once built, so copies share it.
  std::shared_ptr<const Tree> tree_;
};

}  // namespace quernel::editor::widget
