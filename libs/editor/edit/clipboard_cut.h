#pragma once
// Cutting a selection: its snapshot goes onto the clipboard, stamped with
// the nonce of the document it left, and its deletes into the builder.
//
// Copying has no operation of its own: the host takes Snapshot::of over the
// selection's Closure::of and wraps it as Clipboard::V2 with Origin::Copy,
// pushing nothing and filtering no pin.

#include <span>

#include "doc/commit.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/delete.h"
#include "store/document_nonce.h"

namespace quernel::doc {
struct DocView;
}

namespace quernel::editor::edit {

// Drops the pins the document lacks or a locked block holds
// (material_targets), takes the closure of the rest and its snapshot, then
// pushes the closure's deletes; a deleted top block also clears the title
// block's top, which no paste restores. Returns V2 with that snapshot and
// Cut from `from`, which is not checked against the view's document. An
// empty closure pushes nothing and still returns an (empty) envelope. No
// target may name the root.
Clipboard cut(const doc::DocView& view, std::span<const Target> targets, store::DocumentNonce from,
              doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
