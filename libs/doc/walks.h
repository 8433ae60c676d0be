#pragma once
// Walks over the block hierarchy that end on any document. A file may hold a
// cycle of parent links or a block numbered 0 (0 also names the root), so
// every walk stops at an id it has already met.

#include <cstdint>
#include <unordered_map>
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

// Asks, block after block of one set of blocks, whether the parent links from
// a block come back to a block already passed: the walk goes through every
// block the map holds and ends at a parent 0 or at an id naming no block.
// Every block a walk passes is remembered with the walk's verdict, and a later
// walk that meets it ends there with the same verdict (a block that leads into
// a cycle hands it on; one that ends well cannot lie after the later walk's
// own blocks, or they would form a cycle). So each link is followed once,
// however many blocks are asked about, and a long chain costs linear time.
class ParentCycles {
 public:
  explicit ParentCycles(const RecordMap<BlockKind>& blocks) : blocks_(blocks) {}

  bool reaches_cycle(BlockId block);
  // The same for a block the map holds, whose parent the caller has read.
  bool reaches_cycle(BlockId block, BlockId parent);

 private:
  const RecordMap<BlockKind>& blocks_;
  // The walk that first passed each block; a block whose parent is 0 ends
  // every walk at once and is not kept.
  std::unordered_map<BlockId, std::uint64_t> walk_of_;
  // The walks that came back to a block they had passed, ascending.
  std::vector<std::uint64_t> cyclic_walks_;
  std::uint64_t walk_ = 0;
};

}  // namespace quernel::doc
