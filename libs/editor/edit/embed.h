#pragma once
// Embedding a whole document as one new block of the current one: its root
// content is pasted inside the new block as copies with fresh ids, and its
// own ports become the new block's pins.

#include <string_view>

#include "doc/allocator.h"
#include "doc/commit.h"
#include "doc/id.h"
#include "editor/edit/scope.h"
#include "geom/pos2.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit {

// Mints the new block's id first (below every id of its contents), puts an
// 8 x 16-cell block with its top-left at the cell nearest to `at`, titled
// `name` (side Bottom, offset 0, shown; each ill-formed UTF-8 sequence
// replaced by U+FFFD, as a title is text), then lands everything at
// the arriving document's root inside it through the paste's landing step:
// blocks at their own places, ports on the block's free places (the block
// grows once when they pass its five rows), wires, labels, texts, areas and
// images. Returns the new block's id. The scope's existence and lock are
// not checked. Nothing is pushed, the allocator stays and 0 is returned
// when a counter has no room for the new ids or a landed value would leave
// the extent.
doc::BlockId embed(const doc::DocView& view, Scope scope, const doc::Document& document, std::string_view name,
                   geom::Pos2 at, doc::Allocator& allocator, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
