/*
 * Turns each op-code into its narration line, then renders a run of such lines as one bracketed
 * list of quoted strings.
 */
#include "editor/gesture/narrations.h"

#include "base/debug_struct.h"
#include "base/debug_text.h"

namespace quernel::editor::gesture {

std::vector<std::string> narrations(std::span<const doc::OpCodes> ops) {
  std::vector<std::string> out;
  // There is one line per op-code, so the final size is known before the loop.
  out.reserve(ops.size());
  for (const doc::OpCodes& op : ops) out.push_back(op.narrate());
  return out;
}

std::string debug_text(std::span<const std::string> narrations) {
  return base::debug_list(narrations, [](const std::string& line) { return base::debug_quote(line); });
}

}  // namespace quernel::editor::gesture
