#include "doc/walks.h"

#include <unordered_set>

namespace quernel::doc {

std::vector<BlockId> parent_chain(const Document& document, BlockId block) {
  std::vector<BlockId> chain;
  std::unordered_set<BlockId> met;
  BlockId current = block;
  while (const Block* record = document.block(current)) {
    if (!met.insert(current).second) break;
    chain.push_back(current);
    if (record->parent == ROOT) break;
    current = record->parent;
  }
  return chain;
}

std::vector<BlockId> descendants(const DocIndex& index, BlockId scope) {
  std::vector<BlockId> out;
  std::unordered_set<BlockId> met{scope};
  // An explicit stack: nesting depth comes from the file and may be large.
  std::vector<BlockId> stack{scope};
  while (!stack.empty()) {
    const BlockId current = stack.back();
    stack.pop_back();
    if (current != scope) out.push_back(current);
    // A block numbered 0 is listed but not entered: the members filed
    // under 0 are the root's.
    if (current == ROOT && scope != ROOT) continue;
    const BlockIndex* members = index.scope(current);
    if (members == nullptr) continue;
    const auto& children = members->children.ids();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (met.insert(*it).second) stack.push_back(*it);
  }
  return out;
}

}  // namespace quernel::doc
