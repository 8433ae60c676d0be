#pragma once
// Stamps: the records of new blocks, areas, text boxes and wire labels with
// the system's defaults, pushed as one create op-code each.
//
// A stamp takes the new id from its caller and never mints one. Before it
// pushes it checks that its result will fold: the proof still holds for the
// view's document (the block is there and unlocked), the id is free, and the
// geometry lies within the document extent. Otherwise it pushes nothing.

#include <string>
#include <string_view>

#include "doc/commit.h"
#include "doc/fixed.h"
#include "doc/records.h"
#include "editor/edit/scope.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit {

// The prefix followed by the lowest number n >= 1 whose text no block of the
// document carries as its title (compared byte for byte).
std::string next_free_title(const doc::Document& document, std::string_view prefix);

// A new block for a box dragged in world pixels: snapped to cells, settled
// on the height ladder, titled "Block N", owned by the scope's block.
doc::Block block_value(const doc::Document& document, Scope scope, const geom::Rect& box);

void block(const doc::DocView& view, const UnlockedScope& proof, doc::BlockId id, const geom::Rect& box,
           doc::CommitBuilder& builder);
// The same in any scope the document holds, locked or not: the drawing's
// creation tools consult no lock.
void block_in(const doc::DocView& view, Scope scope, doc::BlockId id, const geom::Rect& box,
              doc::CommitBuilder& builder);

void area(const doc::DocView& view, const UnlockedScope& proof, doc::AreaId id, const geom::Rect& box,
          doc::CommitBuilder& builder);

// An empty text box at the cell nearest to the click.
void text_box(const doc::DocView& view, const UnlockedScope& proof, doc::TextId id, geom::Pos2 click,
              doc::CommitBuilder& builder);
// The same in any scope the document holds, locked or not.
void text_box_in(const doc::DocView& view, Scope scope, doc::TextId id, geom::Pos2 click,
                 doc::CommitBuilder& builder);

// A label at `distance` along the wire; nothing when the wire is absent or
// the distance is outside the extent (a document file could not hold it).
void wire_label(const doc::DocView& view, doc::RouteId wire, doc::RouteLabelId id, doc::FracVal distance,
                doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
