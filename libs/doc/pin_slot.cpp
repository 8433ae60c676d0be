/*
 * Checks a reader's raw pin slot against the document extent to make a PinSlot, and formats slots
 * for diagnostics.
 */
#include "doc/pin_slot.h"

#include "base/debug_struct.h"

namespace quernel::doc {

std::expected<PinSlot, OutOfExtent> checked(RawPinSlot raw) {
  // The bound is inclusive: an offset equal to DOCUMENT_EXTENT passes, and only a larger one
  // fails.
  if (raw.offset > DOCUMENT_EXTENT) return std::unexpected(OutOfExtent{OutOfExtent::PinSlot{raw.offset}});
  return PinSlot{raw.side, raw.offset};
}

std::string debug_text(PinSlot slot) {
  return base::DebugStruct("PinSlot").field("side", debug_text(slot.side)).field("offset", std::to_string(slot.offset)).finish();
}

}  // namespace quernel::doc
