#include "editor/edit/block_depth.h"

#include <vector>

#include "doc/document.h"

namespace quernel::editor::edit {

std::size_t BlockDepths::of(doc::BlockId block) {
  if (const auto it = known_.find(block); it != known_.end()) return it->second;

  // Climb until the walk ends or meets a block whose depth is known.
  std::vector<doc::BlockId> path;
  std::unordered_map<doc::BlockId, std::size_t> position;
  doc::BlockId current = block;
  for (;;) {
    path.push_back(current);
    position.emplace(current, path.size() - 1);
    const doc::Block* record = document_.block(current);
    const doc::BlockId parent = record == nullptr ? doc::ROOT : record->parent;
    if (parent.is_zero() || document_.block(parent) == nullptr) {
      // The last block on the path is where every walk from the path stops.
      const std::size_t m = path.size();
      for (std::size_t i = 0; i < m; ++i) known_[path[i]] = m - 1 - i;
      break;
    }
    if (const auto it = known_.find(parent); it != known_.end()) {
      const std::size_t m = path.size();
      for (std::size_t i = 0; i < m; ++i) known_[path[i]] = (m - i) + it->second;
      break;
    }
    if (const auto it = position.find(parent); it != position.end()) {
      // A cycle through path[j..]: a walk from inside it goes round once;
      // a walk from before it stops on re-entering it.
      const std::size_t j = it->second;
      const std::size_t m = path.size();
      for (std::size_t i = 0; i < m; ++i) known_[path[i]] = i <= j ? m - 1 - i : m - j - 1;
      break;
    }
    current = parent;
  }
  return known_.at(block);
}

}  // namespace quernel::editor::edit
