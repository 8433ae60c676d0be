/*
 * Turns a byte offset into a 1-based line and column by counting the line feeds before it, and
 * formats an error with that position for reading.
 */
#include "json/error.h"

#include <algorithm>

#include <fmt/format.h>

namespace quernel::json {

Position position_of(std::string_view text, size_t offset) {
  // Offsets past the end clamp to the text's length.
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t last_break = before.rfind('\n');
  const size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
  return Position{.line = line, .column = offset - line_start + 1};
}

std::string display_text(const Error& error) {
  return fmt::format("{} at line {} column {}", error.message, error.position.line, error.position.column);
}

}  // namespace quernel::json
