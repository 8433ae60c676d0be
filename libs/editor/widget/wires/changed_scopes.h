#pragma once
// Which scopes' wires can lie differently in one document than in another:
// a scope's materialization reads its wires, its child blocks with their
// pins and its own pins (its ports), and nothing else, so a scope none of
// whose such records changed lays every wire exactly as before.

#include <memory>
#include <vector>

#include "doc/document.h"
#include "doc/id.h"

namespace quernel::editor::widget {

struct DocChanges {
  // The scopes (0 = the root) that read a changed record, ascending, each
  // once: the owner of each changed wire; the owner of each changed pin
  // and that owner's parent; the parent of each changed block, and an
  // added or removed block itself. A record counts in both documents.
  std::vector<doc::BlockId> scopes;
  // The wires the later document no longer holds, ascending.
  std::vector<doc::RouteId> gone;
  // Every changed record (added, removed or rewritten), ascending.
  std::vector<doc::RouteId> routes;
  std::vector<doc::PinId> pins;
  std::vector<doc::BlockId> blocks;
};

// Records the two documents share compare by pointer alone; the maps' diff
// skips the subtrees they share unseen.
template <class T>
bool same_record(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
  return a == b || *a == *b;
}

// Compares the block, pin and wire records of the two documents: parts of
// the record maps the two share are skipped, so the cost follows the
// change, not the document; records they share compare by pointer.
DocChanges changed_scopes(const doc::Document& before, const doc::Document& after);

}  // namespace quernel::editor::widget
