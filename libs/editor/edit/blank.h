#pragma once
// Blank names and texts: empty, or made only of characters with the
// Unicode White_Space property. Edits and labels trim by that property,
// never by the locale's byte-wise idea of space.

#include <string_view>

#include "paint/unicode.h"

namespace quernel::editor::edit {

inline bool is_blank(std::string_view text) { return paint::trim_white_space(text).empty(); }

}  // namespace quernel::editor::edit
