#pragma once
// Character-class helpers shared by text layout and picture sizes (the
// UTF-8 codec itself is base/utf8.h).
// Every function accepts arbitrary bytes: text is meant to be valid UTF-8,
// but picture payloads and host strings are untrusted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quernel::paint {

// True at the end of the text and at every byte that does not continue a
// multi-byte sequence; false past the end.
constexpr bool is_char_boundary(std::string_view text, std::size_t at) {
  if (at == text.size()) return true;
  if (at > text.size()) return false;
  return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// The bytes as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::span<const std::uint8_t> bytes);

// The Unicode White_Space property (U+00A0 NO-BREAK SPACE included).
constexpr bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);

// Whether `text` reads `lower_word` once its ASCII letters are lowered (A to
// Z only; every other byte compares as it is). `lower_word` is lower case.
bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower_word);

}  // namespace quernel::paint
