#pragma once
// A pin on the West or East edge of a block; seen from inside that block it
// is a port.

#include <string>

#include "doc/grid.h"
#include "doc/id.h"
#include "doc/pin_slot.h"
#include "doc/shared_text.h"
#include "doc/values.h"

namespace quernel::doc {

struct Pin {
  // The block whose edge the pin sits on; 0 = a port of the document root.
  BlockId owner{};
  SharedText name{};
  SharedText type_name{};
  SharedText tag{};
  bool tag_hidden = false;
  // The port body inside the owner's interior, in cells.
  GridRect rect{};
  PinSlot slot{};
  PinDir dir = PinDir::Input;
  Role port_accent = Role::Accent0;
  bool flip_lr = false;

  friend bool operator==(const Pin&, const Pin&) = default;
};

std::string debug_text(const Pin& pin);

}  // namespace quernel::doc
