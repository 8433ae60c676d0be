/*
 * Decides whether blocks, pins, wires and labels stand: held in the document, with an owner or
 * parent that is 0 or held. A block must also not lead into a cycle of parent links. `stands`
 * walks the chain on every call, whereas `BlockStanding` asks a `ParentCycles` built once from all
 * blocks. A wire also needs both end pins held, while a label needs only its wire held, not that
 * wire's standing.
 */
#include "editor/edit/standing.h"

#include <unordered_set>

#include "doc/document.h"

namespace quernel::editor::edit {
namespace {

bool owner_stands(const doc::Document& document, doc::BlockId owner) {
  return owner.is_zero() || document.block(owner) != nullptr;
}

}  // namespace

bool reaches_parent_cycle(const doc::Document& document, doc::BlockId block, std::optional<doc::BlockId> joining) {
  std::unordered_set<doc::BlockId> passed;
  doc::BlockId current = block;
  // The fold's own walk: through every held block, ending at parent 0.
  while (const doc::Block* record = document.block(current)) {
    // A block seen twice means the chain looped. The set also bounds the walk when the cycle does
    // not pass through the starting block.
    if (!passed.insert(current).second) return true;
    if (record->parent.is_zero()) return false;
    // Reaching `joining` is reported as a cycle, because the block about to be created under this
    // chain would close one.
    if (record->parent == joining) return true;
    current = record->parent;
  }
  return false;
}

bool stands(const doc::Document& document, doc::BlockId block) {
  const doc::Block* record = document.block(block);
  return record != nullptr && owner_stands(document, record->parent) && !reaches_parent_cycle(document, block);
}

BlockStanding::BlockStanding(const doc::Document& document)
    : document_(document), cycles_(document.content().blocks) {}

bool BlockStanding::operator()(doc::BlockId block) {
  const doc::Block* record = document_.block(block);
  return record != nullptr && owner_stands(document_, record->parent) &&
         !cycles_.reaches_cycle(block, record->parent);
}

bool stands(const doc::Document& document, doc::PinId pin) {
  const doc::Pin* record = document.pin(pin);
  return record != nullptr && owner_stands(document, record->owner);
}

bool stands(const doc::Document& document, doc::RouteId route) {
  const doc::Route* record = document.route(route);
  return record != nullptr && owner_stands(document, record->owner) && document.pin(record->from) != nullptr &&
         document.pin(record->to) != nullptr;
}

bool stands(const doc::Document& document, doc::RouteLabelId label) {
  const doc::RouteLabel* record = document.route_label(label);
  return record != nullptr && document.route(record->owner) != nullptr;
}

}  // namespace quernel::editor::edit
