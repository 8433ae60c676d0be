#pragma once
// A pin is drawn in two scopes: as a block pin in the scope that holds its
// block, and as a port in the block's interior. A gesture that moves a pin
// in one of them can move its wires' ends in the other (a pin sent to the
// far side of its block turns its port around inside). These are the other
// scopes the wire-riding step must solve as well.

#include <span>
#include <vector>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/path.h"

namespace quernel::editor::widget::routing {

// A scope other than the gesture's own and the op-codes on the pins whose
// anchors there the gesture moved.
struct ScopeBeyond {
  BlockPath scopes;
  std::vector<doc::OpCodes> ops;
};

// Each scope but `scopes`' own where a pin the op-codes name has another
// anchor on `read` than on `base` (a pin either lacks has none to move),
// with copies of the op-codes on those pins, in the order of the scopes'
// first such pin. Op-codes on other entities cost a glance.
std::vector<ScopeBeyond> scopes_beyond(doc::DocView base, doc::DocView read, const BlockPath& scopes,
                                       std::span<const doc::OpCodes> ops);

}  // namespace quernel::editor::widget::routing
