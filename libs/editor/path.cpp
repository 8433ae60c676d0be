/*
 * Implements BlockPath as a stack of scope ids, and lists a scope's child blocks from the document
 * index, keeping only those the document still holds.
 */
#include "editor/path.h"

#include <algorithm>

namespace quernel::editor {

// At the root this returns nothing and leaves the path empty.
std::optional<doc::BlockId> BlockPath::pop() {
  if (ids_.empty()) return std::nullopt;
  const doc::BlockId last = ids_.back();
  ids_.pop_back();
  return last;
}

std::optional<doc::BlockId> BlockPath::last() const {
  if (ids_.empty()) return std::nullopt;
  return ids_.back();
}

std::string BlockPath::to_string() const {
  std::string out;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    // The separator comes before every id but the first, so ids 1 and 7 give "b1:b7", and the root
    // gives the empty string.
    if (i > 0) out += ':';
    out += doc::display_text(ids_[i]);
  }
  return out;
}

std::vector<doc::BlockId> child_blocks(const doc::Document& document, const doc::DocIndex& index,
                                       std::optional<doc::BlockId> scope) {
  std::vector<doc::BlockId> out;
  // A scope the index has no entry for yields an empty list rather than failing.
  const auto* entry = index.scope(scope.value_or(doc::ROOT));
  if (entry == nullptr) return out;
  out.reserve(entry->children.size());
  // The index may still list ids the document has dropped; asking the document filters them out.
  for (const doc::BlockId id : entry->children)
    if (document.block(id)) out.push_back(id);
  // The result is ascending whatever order the index keeps its children in.
  std::stable_sort(out.begin(), out.end());
  return out;
}

}  // namespace quernel::editor
