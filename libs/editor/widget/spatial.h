#pragma once
// The shapes, areas, icons and wires of one scope by their boxes, so that a
// hit test looks only at what lies near the pointer: an R-tree bulk-loaded
// once and only read afterwards, and the cache that keeps it for as long as
// the scope and the document's stamp stay the same.
//
// The tree itself lives in spatial.cpp alone; its headers compile slowly.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/id.h"
#include "doc/rev.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/shape/shape_id.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

struct Drawing;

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

struct SpatialIndex {
  // The index of the drawing's current scope, read through its read view
  // and its presentation: the shapes in layer order, the areas, the icons
  // of the child blocks and every wire the presentation holds geometry for.
  static SpatialIndex from_drawing(const Drawing& drawing);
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

// One built index, handed out again while the scope and the stamp of the
// committed document stay what it was built for, and the text boxes keep
// the extents they had: a box measured after the build (the host measures
// before drawing, maybe after a hit test) changes size under the same
// stamp.
struct CachedIndex {
  // The scope it was built for (none: the root); read only once built.
  std::optional<doc::BlockId> scope{};
  doc::DocStamp stamp{};
  std::optional<SpatialIndex> index{};
  // The revision of the presentation's text extents it was built with.
  std::uint64_t extents = 0;

  // The index of the path's current scope in the document. Building it
  // views the document through `doc_index` and refreshes the presentation
  // for it, as every drawing does, then reads through an idle gesture:
  // never through a gesture's prediction. The reference holds until the
  // next call.
  const SpatialIndex& get(doc::DocIndex& doc_index, const doc::Document& document, const BlockPath& scopes,
                          presentation::Presentation& presentation);
};

}  // namespace quernel::editor::widget
