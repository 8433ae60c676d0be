#include "doc/commit.h"

#include "doc/debug_struct.h"
#include "json/debug_text.h"

namespace quernel::doc {

std::string debug_text(const Commit& commit) {
  return DebugStruct("Commit")
      .field("label", json::debug_quote(commit.label))
      .field("ops", debug_list(commit.ops, [](const OpCodes& op) { return debug_text(op); }))
      .finish();
}

}  // namespace quernel::doc
