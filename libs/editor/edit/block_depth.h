#pragma once
// Depths of blocks, read by following parent links.

#include <cstddef>
#include <unordered_map>

#include "doc/id.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// The depth of a block is the number of parent links followed from it before
// the walk reaches a block whose parent is 0 (a root-level block has depth
// 0). The walk also stops at a parent the document does not hold and at an
// id it has already passed, so a file with a cycle of parent links never
// hangs it. Answers are remembered, so that the depths of a whole subtree
// cost one pass over the links.
class BlockDepths {
 public:
  explicit BlockDepths(const doc::Document& document) : document_(document) {}

  std::size_t of(doc::BlockId block);

 private:
  const doc::Document& document_;
  std::unordered_map<doc::BlockId, std::size_t> known_;
};

}  // namespace quernel::editor::edit
