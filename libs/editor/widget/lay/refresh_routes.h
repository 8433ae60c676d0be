#pragma once
// Keeping the presentation's wire geometry in step with the document: the
// wires are laid again whenever, and only when, the document's stamp
// differs from the one they were laid for.

#include <string_view>

#include "doc/doc_index.h"
#include "editor/presentation/presentation.h"

namespace quernel::editor::widget {

// The target of the span around a whole document's materialization.
inline constexpr std::string_view PRESENTATION_TARGET = "quernel_editor::presentation";

// Unless the wire stamp is the read document's, records that stamp first
// and then brings the wires up to the document (span
// "materialize_document"). Recording it first is what lets the per-scope
// views of the materialization refresh the presentation and find it
// current.
//
// The geometry comes out as a whole materialization would lay it, but
// the work follows what changed: when previews only overwrote the geometry
// of this same document, what they overwrote is put back and nothing is
// laid (no span); when a lay of the document was kept (kept_lays.h), it
// is taken up and nothing is laid; when the geometry is the one laid for an earlier
// document, only what changed from it is laid again, scope by scope
// (`materialize_changes`, with its per-scope spans), and wires it no
// longer holds are dropped; otherwise every scope is laid. In the second case accents built for that
// earlier document are brought up to this one too, through the changed
// wires alone. Either way the sites of the laid wires and of the blocks
// are kept (patched, or filed anew after a whole materialization) for the
// next refresh to find what a change reaches.
//
// Every scope's wires are laid when it returns, those of scopes left for
// later (below) included.
void refresh_routes(presentation::Presentation& presentation, doc::DocView view);

// The same for a host that draws or asks about one scope (0 = the root):
// where `refresh_routes` would lay every scope, none is laid yet (the span
// is still opened) and each scope is laid when it is first asked about,
// here or by `lay_scope` (laid_scopes.h). The scopes laid stay laid, and
// a later refresh lays again only those of them that changed. Returns
// with the scope's wires laid.
void refresh_scope_routes(presentation::Presentation& presentation, doc::DocView view, doc::BlockId scope);

// Refreshes a stale wire geometry as `refresh_routes` does; while the wire
// stamp is the view document's nothing happens, and scopes left for later
// stay unlaid. What each scope's lay calls first.
void refresh_stale_routes(presentation::Presentation& presentation, doc::DocView view);

}  // namespace quernel::editor::widget
