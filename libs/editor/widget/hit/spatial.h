#pragma once
// The spatial index of one scope filled from its read view
// (`SpatialIndex::from_drawing`, declared with the index), and the cache
// that keeps it for as long as the scope and the document's stamp stay the
// same.

#include <cstdint>
#include <optional>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/id.h"
#include "doc/rev.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/boxes/spatial_index.h"

namespace quernel::editor::widget {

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
