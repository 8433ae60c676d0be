#pragma once
// One pin of a block as the block's shape lists it.

#include <cstdint>

#include "doc/id.h"
#include "doc/pin.h"

namespace quernel::editor::shape {

// Borrowed from the document; valid while the document lives.
struct BlockPin {
  doc::PinId id;
  const doc::Pin* pin = nullptr;
};

// World y of the row of pin slot `slot` on a block whose top is at `top`.
inline float pin_row(float top, std::uint32_t slot) {
  return top + 30.0f + 45.0f * static_cast<float>(slot);
}

}  // namespace quernel::editor::shape
