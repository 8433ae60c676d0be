#pragma once
// Bringing wire geometry laid for one document up to a later one by laying
// again only what the change can reach: the geometry comes out as
// `materialize_document` would lay it for the later document.

#include <unordered_map>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/wires/changed_scopes.h"

namespace quernel::editor::widget {

// The presentation holds the geometry laid for `before` (with each laid
// scope's deferred and loose wires); `changes` compares `before` with the
// view's document. Drops the wires that are gone, then, per changed scope
// laid before: the wires whose record, anchors or nearby obstacles changed
// are laid again from their stored corners, without a router (span
// "straighten"); those that now need the router join the scope's deferred
// wires, which are brought up to the document as `lay_deferred` says
// (span "off_lattice", and "route_deferred" when the scope's router is
// built); the crossings of the wires that meet the changed ones are
// recomputed (span "crossings"); each span's `routes` counts those wires.
// A scope not laid before, or one whose deferred wires cannot be told
// without the sites, is laid whole as `materialize_document` lays it,
// with its spans.
// Files where every laid wire runs and where every block reaches, for the
// document the geometry was just laid for in full.
void file_sites(doc::DocView view, presentation::Presentation& presentation);

// Files where one scope's (0 = the root) wires run and where its child
// blocks stand, in sites filed for the view's document.
void file_scope_sites(doc::DocView view, presentation::Presentation::Sites& sites,
                      const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry,
                      doc::BlockId scope);

// The sites filed for `before` are brought up to the view's document (and
// kept at hand to find the wires and the obstacles near a change); without
// them, each changed scope is walked whole.
void materialize_changes(doc::DocView view, presentation::Presentation& presentation, const doc::Document& before,
                         const DocChanges& changes);

}  // namespace quernel::editor::widget
