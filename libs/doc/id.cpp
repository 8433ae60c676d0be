/*
 * Parses id texts: read_id_number checks the kind letter and passes the rest to read_decimal_u32,
 * which reads one optional plus sign and the digits; display_text words the refusal of a text that
 * does not read.
 */
#include "doc/id.h"

#include "base/debug_text.h"

namespace quernel::doc {

std::string display_text(const BadId& error) {
  return fmt::format("{} does not name a {} id", base::debug_quote(error.text), error.kind);
}

std::optional<std::uint32_t> read_decimal_u32(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so the 64-bit value stays below 10 × 2^32 and cannot wrap;
    // "4294967296" fails here on its last digit.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> read_id_number(std::string_view text, char letter) {
  if (text.empty() || text.front() != letter) return std::nullopt;
  return read_decimal_u32(text.substr(1));
}

}  // namespace quernel::doc
