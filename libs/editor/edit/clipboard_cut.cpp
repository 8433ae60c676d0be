/*
 * Cuts a selection: drops pins it may not take, takes the closure and its snapshot from the view,
 * pushes the closure's deletes, and returns V2 stamped Cut.
 */
#include "editor/edit/clipboard_cut.h"

#include <vector>

#include "doc/doc_index.h"

namespace quernel::editor::edit {

Clipboard cut(const doc::DocView& view, std::span<const Target> targets, store::DocumentNonce from,
              doc::CommitBuilder& builder) {
  const std::vector<Target> material = material_targets(view.doc, targets);
  const Closure closure = Closure::of(view, material);
  Snapshot snapshot = Snapshot::of(view.doc, closure);
  // The snapshot is built from the view before the deletes are pushed into the builder.
  closure.push_deletes(builder);
  return Clipboard::V2{std::move(snapshot), Origin::Cut{from}};
}

}  // namespace quernel::editor::edit
