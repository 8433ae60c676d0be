/*
 * Renders a commit for debugging as its quoted label and the debug text of each op-code in order.
 */
#include "doc/commit.h"

#include "base/debug_struct.h"
#include "base/debug_text.h"

namespace quernel::doc {

std::string debug_text(const Commit& commit) {
  return base::DebugStruct("Commit")
      .field("label", base::debug_quote(commit.label))
      .field("ops", base::debug_list(commit.ops, [](const OpCodes& op) { return debug_text(op); }))
      .finish();
}

}  // namespace quernel::doc
