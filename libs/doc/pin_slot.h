#pragma once
// A pin's place on its block: the side and the slot counted from the top.

#include <cstdint>
#include <expected>
#include <string>

#include "doc/out_of_extent.h"
#include "doc/values.h"

namespace quernel::doc {

struct PinSlot {
  PinSide side = PinSide::West;
  std::uint32_t offset = 0;
  friend constexpr bool operator==(PinSlot, PinSlot) = default;
};

// The form a reader builds before the offset is tested.
struct RawPinSlot {
  PinSide side = PinSide::West;
  std::uint32_t offset = 0;
  friend constexpr bool operator==(RawPinSlot, RawPinSlot) = default;
};

// The offset at most 1048576, else the PinSlot fault naming it.
[[nodiscard]] std::expected<PinSlot, OutOfExtent> checked(RawPinSlot raw);

// "PinSlot { side: East, offset: 2 }".
std::string debug_text(PinSlot slot);

}  // namespace quernel::doc
