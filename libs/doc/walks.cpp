#include "doc/walks.h"

#include <algorithm>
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

bool ParentCycles::reaches_cycle(BlockId block) {
  const auto* record = blocks_.get(block);
  return record != nullptr && reaches_cycle(block, (*record)->parent);
}

bool ParentCycles::reaches_cycle(BlockId block, BlockId parent) {
  const std::uint64_t walk = ++walk_;
  BlockId current = block;
  while (parent != ROOT) {
    const auto [at, first] = walk_of_.try_emplace(current, walk);
    if (!first) {
      // Passed twice on this walk, or met on an earlier walk whose verdict
      // holds for this one.
      const bool cyclic =
          at->second == walk || std::binary_search(cyclic_walks_.begin(), cyclic_walks_.end(), at->second);
      if (cyclic) cyclic_walks_.push_back(walk);
      return cyclic;
    }
    const auto* record = blocks_.get(parent);
    if (record == nullptr) return false;
    current = parent;
    parent = (*record)->parent;
  }
  return false;
}

}  // namespace quernel::doc
