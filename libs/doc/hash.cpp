/*
 * Reads and writes 32-byte hashes as 64 hex digits and renders BadHash messages. read_hex32 checks
 * the length before any digit and stops at the first fault.
 */
#include "doc/hash.h"

#include <fmt/format.h>

#include "base/debug_text.h"

namespace quernel::doc {
namespace {

// Returns -1 for any other byte, including every byte from 0x80 up.
int hex_digit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string hex_text(const std::array<std::uint8_t, 32>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (const auto b : bytes) {
    // High nibble first, so 0xaf becomes "af".
    out += digits[b >> 4];
    out += digits[b & 0x0f];
  }
  return out;
}

std::string hex_list_text(const std::array<std::uint8_t, 32>& bytes) {
  // {:x} drops leading zeros, so 0x0a prints as "a".
  return fmt::format("[{:x}]", fmt::join(bytes, ", "));
}

std::string display_text(const BadHash& error) {
  if (const auto* length = std::get_if<BadHash::Length>(&error.fault))
    return fmt::format("expected 64 hex bytes, received {}", length->received);
  const auto byte = std::get<BadHash::Character>(error.fault).byte;
  // ASCII bytes print quoted through debug_char; other bytes print as hex, such as 0xc3.
  if (byte < 0x80) return fmt::format("invalid hex character: {}", base::debug_char(byte));
  return fmt::format("invalid hex character: 0x{:x}", byte);
}

std::expected<std::array<std::uint8_t, 32>, BadHash> read_hex32(std::string_view text) {
  // size() counts bytes, so each byte of a multibyte character counts toward the 64.
  if (text.size() != 64) return std::unexpected(BadHash{BadHash::Length{text.size()}});
  std::array<std::uint8_t, 32> bytes{};
  for (std::size_t i = 0; i < 32; ++i) {
    const auto hi_char = static_cast<unsigned char>(text[2 * i]);
    const auto lo_char = static_cast<unsigned char>(text[2 * i + 1]);
    const int hi = hex_digit(hi_char);
    // The high digit is tested before the low one, so the reported byte is the first bad one in
    // text order.
    if (hi < 0) return std::unexpected(BadHash{BadHash::Character{hi_char}});
    const int lo = hex_digit(lo_char);
    if (lo < 0) return std::unexpected(BadHash{BadHash::Character{lo_char}});
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return bytes;
}

}  // namespace quernel::doc
