#pragma once
// Walks over the block hierarchy that end on any document. A file may hold a
// cycle of parent links or a block numbered 0 (0 also names the root), so
// every walk stops at an id it has already met.

#include <vector>

#include "doc/doc_index.h"

namespace quernel::doc {

// The block and its ancestors, nearest first: starts at `block` and follows
// parent links while the id names a block of the document, stopping at a
// parent 0 (the root), at an id naming no block, or at an id already listed.
std::vector<BlockId> parent_chain(const Document& document, BlockId block);

// Every block below a scope (0 for the root), each once: depth first, the
// children of each block in ascending order. The scope itself is not listed,
// and no block met before is entered again. A block numbered 0 below the
// scope is listed without its members, which are the root's.
std::vector<BlockId> descendants(const DocIndex& index, BlockId scope);

}  // namespace quernel::doc
