#pragma once
// The accent a wire's role gives the pins it ends on.

#include <cstdint>
#include <optional>

#include "doc/values.h"

namespace quernel::editor::presentation {

// Accent1 to Accent8 give 0 to 7; Accent0 gives none.
std::optional<std::uint8_t> accent_of(doc::Role role);

}  // namespace quernel::editor::presentation
