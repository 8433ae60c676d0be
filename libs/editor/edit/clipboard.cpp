/*
 * Builds the debug and display texts for clipboard values with base::DebugStruct. An origin prints
 * as the bare word Copy, or as a Cut struct whose one field is the nonce. A clipboard prints as
 * its variant name with its snapshot and origin fields.
 */
#include "editor/edit/clipboard.h"

#include "base/debug_struct.h"

namespace quernel::editor::edit {

std::string debug_text(const Origin& origin) {
  const auto from = origin.cut_from();
  if (!from) return "Copy";
  // cut_from is set only for a cut, so reaching here means the origin is Cut.
  return base::DebugStruct("Cut").field("from", store::debug_text(*from)).finish();
}

std::string display_text(const EnvelopeRefusal& refusal) { return refusal.reason; }

std::string debug_text(const Clipboard& clipboard) {
  // Only the name depends on is_pins; both variants print the same two fields.
  return base::DebugStruct(clipboard.is_pins() ? "PinsV2" : "V2")
      .field("snapshot", debug_text(clipboard.snapshot()))
      .field("origin", debug_text(clipboard.origin()))
      .finish();
}

}  // namespace quernel::editor::edit
