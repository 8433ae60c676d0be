#pragma once
// A new wire authored on a drawing's gesture for tests: pin to pin in the
// drawing's scope, under a given id, its corners left to the rider.

#include <optional>

#include "doc/id.h"
#include "editor/edit/create_route.h"
#include "editor/edit/scope.h"
#include "editor/widget/drawing.h"

namespace quernel::editor::testing {

// Nothing is authored when the scope is locked.
inline void author_wire(widget::Drawing& d, doc::PinId from, doc::PinId to, doc::RouteId id) {
  const std::optional<doc::BlockId> scope = d.scopes.last();
  d.gesture.author({d.document, d.index}, "route", [&](doc::DocView view, doc::CommitBuilder& builder) {
    const edit::Scope where = scope ? edit::Scope::of_block(*scope) : edit::Scope::root();
    const auto proof = edit::UnlockedScope::of(view.doc, where);
    if (!proof) return;
    edit::route(view, edit::RouteStamp{{}, *proof, edit::RouteEnd::Pin{to}, doc::PinId{0}, id, from}, builder);
  });
}

}  // namespace quernel::editor::testing
