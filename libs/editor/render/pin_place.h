#pragma once
// Where a block pin is drawn: the row of its slot.

#include <cstdint>

namespace quernel::editor::render {

// World y of the row of pin slot `slot` on a block whose top is at `top`.
inline float pin_row(float top, std::uint32_t slot) {
  return top + 30.0f + 45.0f * static_cast<float>(slot);
}

}  // namespace quernel::editor::render
