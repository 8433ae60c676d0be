#pragma once
// One pin of a block as the block's shape lists it.

#include "doc/id.h"
#include "doc/pin.h"

namespace quernel::editor::shape {

// Borrowed from the document; valid while the document lives.
struct BlockPin {
  doc::PinId id;
  const doc::Pin* pin = nullptr;
};

}  // namespace quernel::editor::shape
