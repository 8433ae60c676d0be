#pragma once
// The index of a document: what each scope (the root or a block) holds, the
// labels of each route and the routes at each pin. Records know their owners
// but not their members; the index inverts those links once per document
// value. Asked to serve another document, it is patched by what differs
// from the one it was built for (an undo costs what the edit cost), or
// rebuilt when much differs.

#include <cstddef>
#include <optional>

#include "doc/cow_map.h"
#include "doc/document.h"
#include "doc/id_set.h"

namespace quernel::doc {

// The members of one scope.
struct BlockIndex {
  IdSet<PinKind> pins{};
  IdSet<RouteKind> routes{};
  IdSet<TextKind> texts{};
  IdSet<AreaKind> areas{};
  IdSet<ImageKind> images{};
  IdSet<BlockKind> children{};
  friend bool operator==(const BlockIndex&, const BlockIndex&) = default;
};

// The labels of one route.
struct RouteIndex {
  IdSet<RouteLabelKind> labels{};
  friend bool operator==(const RouteIndex&, const RouteIndex&) = default;
};

// The routes whose `from` or `to` is one pin.
struct PinIndex {
  IdSet<RouteKind> routes{};
  friend bool operator==(const PinIndex&, const PinIndex&) = default;
};

struct DocView;

struct DocIndex {
  // The stamp of the document it was built from; none until built.
  std::optional<DocStamp> stamp{};
  // That document, which a later view compares with the one it is asked
  // to serve.
  std::optional<Document> source{};
  // One entry per block of the document and one for the root under 0.
  CowMap<BlockId, BlockIndex> blocks{};
  // One entry per route of the document.
  CowMap<RouteId, RouteIndex> routes{};
  // One entry per pin id that some route ends on, held by the document or not.
  CowMap<PinId, PinIndex> pins{};
  // How many members are filed nowhere because their owner (or parent) has
  // no entry: the document's dangling links. An index patched over a fold
  // reads it to know whether a block or route the fold creates may claim
  // members the document already holds.
  std::size_t unfiled = 0;

  // Builds the index of a document. Members whose owner (or parent) has no
  // entry are filed nowhere; a block is never filed as its own child (a
  // block numbered 0, or one that names itself as parent).
  static DocIndex of(const Document& document);

  // The document paired with an index built for its stamp. An index built
  // for another document value is first brought to this one
  // (`patch_index_between`); one never built is built.
  DocView view(const Document& document);

  // The members of a scope (0 for the root), or null when it has no entry.
  const BlockIndex* scope(BlockId block) const;
  // Whether the index has an entry for this block; false for 0 (the root).
  bool holds_block(BlockId block) const { return block != ROOT && blocks.contains(block); }
  // The labels of a route, or null.
  const RouteIndex* route(RouteId route) const;
  // The routes ending on a pin, or null when none does.
  const PinIndex* pin(PinId pin) const;

  // By what is filed; the source document takes no part.
  friend bool operator==(const DocIndex& a, const DocIndex& b) {
    return a.stamp == b.stamp && a.blocks == b.blocks && a.routes == b.routes && a.pins == b.pins &&
           a.unfiled == b.unfiled;
  }
};

// A document and the index built for its stamp, both borrowed.
struct DocView {
  const Document& doc;
  const DocIndex& index;
};

}  // namespace quernel::doc
