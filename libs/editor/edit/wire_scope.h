#pragma once
// Which pins a wire of a scope may join: the scope block's own ports and
// the pins of its child blocks. A wire joining anything else belongs to no
// scope that draws it.

#include <optional>

#include "doc/id.h"

namespace quernel::editor::edit {

// Whether a pin owned by `pin_owner` is a pin of the scope `scope_owner`
// (0 for the root). `parent_of(block)` answers a block's parent, or none
// for a block it does not know.
template <class ParentOf>
bool pin_of_scope(doc::BlockId pin_owner, doc::BlockId scope_owner, ParentOf&& parent_of) {
  if (pin_owner == scope_owner) return true;
  if (pin_owner.is_zero()) return false;
  const std::optional<doc::BlockId> parent = parent_of(pin_owner);
  return parent.has_value() && *parent == scope_owner;
}

}  // namespace quernel::editor::edit
