#pragma once
// A refusal of the JSON reader: one message and the place in the text where
// the reader stood when it surfaced.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/display.h"

namespace quernel::json {

// Lines count from 1; the column counts the bytes of the line through the
// byte in question (a line ends with, and includes, its line feed).
struct Position {
  size_t line = 1;
  size_t column = 1;

  friend bool operator==(const Position&, const Position&) = default;
};

// The position of the byte at `offset`; an offset at the end of the text
// names the place just past its last byte.
Position position_of(std::string_view text, size_t offset);

struct [[nodiscard]] Error {
  std::string message;
  // Byte offset of the byte in question; the text's length when the reader
  // ran out of text.
  size_t offset = 0;
  Position position;

  friend bool operator==(const Error&, const Error&) = default;
};

// The message followed by " at line L column C".
std::string display_text(const Error& error);

}  // namespace quernel::json
