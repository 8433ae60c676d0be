#pragma once
// Laying a scope's wires when it is first drawn or asked about, not every
// scope's at once: a refresh that would lay the whole document lays none,
// and each scope a host draws or asks about is laid then, as the whole
// document's lay would have laid it. Drawing one scope of a document of
// many then costs that scope.

#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/id.h"
#include "editor/presentation/presentation.h"

namespace quernel::editor::widget {

// Whether the presentation's wire geometry is the one laid for the
// document: its wire stamp is the document's, or previews wrote over what
// was laid for it.
bool geometry_current_for(const presentation::Presentation& presentation, const doc::Document& document);

// Whether the scope's (0 = the root) wires are laid for the document.
bool scope_laid(const presentation::Presentation& presentation, const doc::Document& document, doc::BlockId scope);

// Takes the view's document in place of a whole lay, with no scope laid
// yet: the geometry of wires the document no longer holds is dropped (the
// rest stays, to be laid over scope by scope) and the sites start empty.
void lay_no_scope(doc::DocView view, presentation::Presentation& presentation);

// Unless laid already, lays the scope's wires for the view's document as
// the whole document's lay does, files them and the scope's blocks in the
// sites, and counts the scope as laid. Nothing happens while the geometry
// is not current for the document (a refresh comes first).
void lay_scope(doc::DocView view, presentation::Presentation& presentation, doc::BlockId scope);

// Lays every scope not laid yet, in ascending scope id: every scope's
// wires are then laid.
void lay_every_scope(doc::DocView view, presentation::Presentation& presentation);

// Drops from the changed scopes those not laid: a refresh lays again only
// the scopes it holds laid; the others wait until they are asked about.
void keep_laid_scopes(const presentation::Presentation& presentation, std::vector<doc::BlockId>& scopes);

// The sites filed afresh for the laid scopes alone (every scope's when all
// are laid).
void file_laid_sites(doc::DocView view, presentation::Presentation& presentation);

}  // namespace quernel::editor::widget
