#pragma once
// The short account of op-codes that a gesture's events and the session's
// sealing report: one "block b3 create" line per op-code.

#include <span>
#include <string>
#include <vector>

#include "doc/op_codes.h"

namespace quernel::editor::gesture {

// Each op-code's narration, in order.
std::vector<std::string> narrations(std::span<const doc::OpCodes> ops);

// The diagnostic text of the narrations: ["block b3 create", "pin p4 update"].
std::string debug_text(std::span<const std::string> narrations);

}  // namespace quernel::editor::gesture
