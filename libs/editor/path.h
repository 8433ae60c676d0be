#pragma once
// The scope path: the block ids from the document root down to the scope
// the user looks at, and the blocks drawn in a scope.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/id.h"

namespace quernel::editor {

class BlockPath {
 public:
  BlockPath() = default;
  explicit BlockPath(std::vector<doc::BlockId> ids) : ids_(std::move(ids)) {}

  // Enters a block.
  void push(doc::BlockId id) { ids_.push_back(id); }
  // Leaves the current scope; nothing at the root.
  std::optional<doc::BlockId> pop();

  std::span<const doc::BlockId> ids() const { return ids_; }
  // The current scope, or nothing at the root.
  std::optional<doc::BlockId> last() const;
  bool is_root() const { return ids_.empty(); }

  // "b1:b7"; the root reads as the empty text.
  std::string to_string() const;

  friend bool operator==(const BlockPath&, const BlockPath&) = default;

 private:
  std::vector<doc::BlockId> ids_;
};

// The child blocks of a scope (none = the root) that the document still
// holds, ascending.
std::vector<doc::BlockId> child_blocks(const doc::Document& document, const doc::DocIndex& index,
                                       std::optional<doc::BlockId> scope);

}  // namespace quernel::editor
