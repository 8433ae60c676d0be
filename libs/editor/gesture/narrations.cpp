#include "editor/gesture/narrations.h"

#include "doc/debug_struct.h"
#include "json/debug_text.h"

namespace quernel::editor::gesture {

std::vector<std::string> narrations(std::span<const doc::OpCodes> ops) {
  std::vector<std::string> out;
  out.reserve(ops.size());
  for (const doc::OpCodes& op : ops) out.push_back(op.narrate());
  return out;
}

std::string debug_text(std::span<const std::string> narrations) {
  return doc::debug_list(narrations, [](const std::string& line) { return json::debug_quote(line); });
}

}  // namespace quernel::editor::gesture
