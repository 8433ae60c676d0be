#pragma once
// The engine's one UTF-8 codec: validation with the exact position and
// length of the first bad sequence (the JSON reader, the writers of texts
// that must be UTF-8), and a decoder that never reads past the end (text
// layout, picture payloads).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/display.h"

namespace quernel::base {

struct [[nodiscard]] Utf8Error {
  // Bytes before the bad sequence that form valid UTF-8.
  size_t valid_up_to = 0;
  // Length of the ill-formed sequence (1 to 3 bytes, its maximal invalid
  // prefix), or none when the text ends in the middle of a sequence that
  // could still have been valid.
  std::optional<uint8_t> error_len;

  friend bool operator==(const Utf8Error&, const Utf8Error&) = default;
};

// Length of the well-formed sequence starting at `text[i]` (1 to 4), or the
// negated length of its maximal invalid prefix (-1 to -3), or 0 when the
// text ends inside a sequence that could still have been valid.
int utf8_sequence(std::string_view text, size_t i);

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// One decoded character: its scalar value and how many bytes it took. An
// ill-formed sequence decodes as U+FFFD over its maximal invalid prefix (at
// least one byte), so a walk always advances and never reads past the end.
struct Decoded {
  char32_t ch = REPLACEMENT_CHARACTER;
  size_t length = 1;
};

// Decodes the character at `text[i]`; `i` must be below `text.size()`.
Decoded decode_utf8(std::string_view text, size_t i);

// The first ill-formed sequence of `text`, or none when all of it is UTF-8.
[[nodiscard]] std::optional<Utf8Error> validate_utf8(std::string_view text);
// Whether all of `text` is UTF-8.
[[nodiscard]] inline bool is_utf8(std::string_view text) { return !validate_utf8(text).has_value(); }

// "invalid utf-8 sequence of {} bytes from index {}" or
// "incomplete utf-8 byte sequence from index {}".
std::string display_text(const Utf8Error& error);

// Appends the UTF-8 encoding of one scalar value.
void append_utf8(std::string& out, char32_t c);

}  // namespace quernel::base
