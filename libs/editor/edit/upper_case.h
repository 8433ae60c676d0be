#pragma once
// Full Unicode upper-casing of one character (one to three characters, as
// "ß" gives "SS"), independent of locale, and the capitalising of a text's
// first character that commit labels use.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quernel::editor::edit {

struct UpperCase {
  std::array<char32_t, 3> chars{};
  std::size_t size = 0;
};

// The character itself when it has no upper-case mapping.
UpperCase upper_case(char32_t c);

// The text with its first character replaced by its full upper-case
// mapping. A text that is empty or opens with a byte that is not UTF-8 is
// returned as it is.
std::string capitalized(std::string_view text);

}  // namespace quernel::editor::edit
