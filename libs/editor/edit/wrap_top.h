#pragma once
// A new level above the document's top block.

#include "doc/commit.h"
#include "doc/id.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit {

// Creates a root-level block "top_N" (8 by 16 cells at the origin), moves the
// old top under it, sizes the demoted block to show its pins, and names the
// new block as the top. Pushes nothing when the id is taken or the demoted
// block's size would leave the document extent.
void wrap_top(const doc::DocView& view, doc::BlockId new_root, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
