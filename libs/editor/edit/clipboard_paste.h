#pragma once
// Pasting a clipboard into one scope of a document. A cut pasted back into
// the document it left, while none of its entities is there any more,
// restores them under their own ids (a move); every other paste lands
// copies under fresh ids (a duplicate). Only the roots of the pasted
// forest ride the drop offset; everything nested keeps its place inside
// its landed owner.

#include <optional>
#include <vector>

#include "doc/allocator.h"
#include "doc/commit.h"
#include "doc/grid.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/clipboard_boundary.h"
#include "editor/edit/clipboard_paste_root.h"
#include "editor/edit/scope.h"
#include "store/document_nonce.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit {

struct PasteRequest {
  // Where the roots land: under the scope's wire id (0 at the root).
  Scope scope;
  // The drop offset in whole cells.
  doc::GridVec drop;
  // Read only: one clipboard pastes any number of times. Its variant is
  // not consulted.
  const Clipboard& clipboard;
  // The target document's nonce, for telling a move.
  store::DocumentNonce nonce;
};

// Whether pasting the clipboard into the document restores the cut: it was
// cut from the document under `nonce`, and every id of its snapshot is
// non-zero, once in its list, within the document's own mark for its kind
// and names nothing the document holds. A forged or repeated envelope
// fails the middle tests and duplicates.
bool is_move(const doc::Document& document, const Clipboard& clipboard, store::DocumentNonce nonce);

// Makes the move test and the scope's boundary, then lands the clipboard
// with `insert`: a move without the allocator (every entity keeps its id),
// a duplicate with it. Returns the roots landed. The allocator must stand
// at least at the document's own marks; without one every paste keeps the
// source ids.
std::vector<PasteRoot> paste(const doc::DocView& view, const PasteRequest& request, doc::Allocator* allocator,
                             doc::CommitBuilder& builder);

// Lands the snapshot in the scope: payloads the document lacks, blocks
// (a block whose parent landed before it nests, any other is a root),
// pins (with a landed owner; as a port of the scope in a move; else on the
// boundary's next free place, none when it has no block), the boundary's
// growth, wires whose two ends landed (or, in a move, still stand) as pins
// of the wire's landed scope (its own ports or its child blocks' pins),
// then the WARN event when pins or wires were left out, labels of landed
// wires, texts, areas and images. Ids come from the allocator, one per
// entity that lands; without one, each keeps its source id. Id 0 and a
// repeated id (after its first entry) are skipped. Icon and image boxes
// pass through 32-bit float pixels, shifted for roots.
//
// Pushes nothing and leaves the allocator as it was when a counter has no
// room for its snapshot list, or when any landed grid value, slot, grown
// height or picture box would leave the extent; the WARN event then says
// that nothing of the snapshot landed, and why. SVG
// payloads that are not UTF-8 and payloads over the asset limit are not
// filed. Returns the roots: blocks, then ports, texts, areas, images, each
// in snapshot order.
std::vector<PasteRoot> insert(const doc::Document& document, Scope scope, doc::GridVec drop,
                              const Clipboard& clipboard, doc::Allocator* allocator, Boundary boundary,
                              doc::CommitBuilder& builder);

// insert, telling a refusal (none: nothing pushed, the allocator as it
// was, and no event: the caller reports it) from a paste that landed
// nothing.
std::optional<std::vector<PasteRoot>> try_insert(const doc::Document& document, Scope scope, doc::GridVec drop,
                                                 const Clipboard& clipboard, doc::Allocator* allocator,
                                                 Boundary boundary, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
