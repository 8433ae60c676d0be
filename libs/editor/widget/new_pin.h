#pragma once
// A pin a host makes on the edge of a block, as Drawing::add_pin takes it:
// the block and slot, what the pin is called, which way it points, its tag,
// and where its body (the pin seen as a port inside the block) goes.

#include <optional>
#include <string>

#include "doc/id.h"
#include "doc/pin_slot.h"
#include "doc/values.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

struct NewPin {
  // The block whose edge the pin sits on (a child block of the scope, or
  // the scope's own block, where the pin is a port); doc::ROOT makes a port
  // of the document root.
  doc::BlockId block{};
  // The side and the row counted from 0 at the top; the block must not
  // hold a pin there already. Slot k sits 45 px below slot 0, which is
  // 30 px below the block's top; a block offers the slots 0 to
  // geom::grid::max_pin_slot of its pixel height.
  doc::PinSlot slot{};
  // Taken as given, not numbered: an empty name stays empty.
  std::string name{};
  doc::PinDir dir = doc::PinDir::InOut;
  // Drawn beside the stub; empty draws none.
  std::string tag{};
  // The port body inside the block, in world pixels of the block's own
  // scope: the box's left, top and width snapped to cells, 2 cells high.
  // None: where edit::pin_init puts a body (a West one at the block's left
  // column, an East one ending at that column plus four times the block's
  // width, on the block's top row plus 12 cells a slot).
  std::optional<geom::Rect> body{};
};

}  // namespace quernel::editor::widget
