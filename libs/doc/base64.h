#pragma once
// Standard Base64 (the RFC 4648 alphabet with "=" padding), decoded
// strictly: canonical padding only, no byte outside the alphabet (so no
// blanks or line breaks), and the unused low bits of the last symbol zero.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/display.h"

namespace quernel::doc {

struct [[nodiscard]] Base64Error {
  enum class Kind : uint8_t {
    InvalidSymbol,      // a byte outside the alphabet where a symbol must stand
    InvalidLastSymbol,  // the last symbol sets bits the decoded length leaves unused
    InvalidLength,      // a symbol left over that cannot make a whole byte
    InvalidPadding,     // padding missing or not as an encoder writes it
  };
  Kind kind = Kind::InvalidPadding;
  uint8_t byte = 0;    // the offending byte (symbol kinds)
  size_t offset = 0;   // its offset (symbol kinds)
  size_t symbols = 0;  // the number of symbols read (length kind)

  friend bool operator==(const Base64Error&, const Base64Error&) = default;
};

// "Invalid symbol {}, offset {}.", "Invalid last symbol {}, offset {}.",
// "Invalid input length: {}" or "Invalid padding".
std::string display_text(const Base64Error& error);

std::string encode_base64(std::span<const uint8_t> bytes);
[[nodiscard]] std::expected<std::vector<uint8_t>, Base64Error> decode_base64(std::string_view text);

}  // namespace quernel::doc
