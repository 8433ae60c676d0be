#pragma once
// 32-byte content hashes typed by what they name. The only use is
// Hash<AssetKind>, the BLAKE3 digest that names an asset; the all-zero hash
// names no asset where a record allows none.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "base/display.h"

namespace quernel::doc {

struct AssetKind {};

template <class K>
struct Hash {
  std::array<std::uint8_t, 32> bytes{};

  // Bytewise; the order of the bytes equals the order of the text forms.
  friend constexpr auto operator<=>(const Hash&, const Hash&) = default;

  constexpr bool is_zero() const {
    for (const auto b : bytes)
      if (b != 0) return false;
    return true;
  }
};

using AssetHash = Hash<AssetKind>;

// 64 lower-case hexadecimal digits.
std::string hex_text(const std::array<std::uint8_t, 32>& bytes);
// "[af, 13, 0, ...]": each byte in lower-case hex without leading zeros.
std::string hex_list_text(const std::array<std::uint8_t, 32>& bytes);

template <class K>
std::string display_text(const Hash<K>& hash) {
  return hex_text(hash.bytes);
}
template <class K>
std::string debug_text(const Hash<K>& hash) {
  return hex_list_text(hash.bytes);
}

// Why a hash text does not read.
struct [[nodiscard]] BadHash {
  // The text is not 64 bytes long.
  struct Length {
    std::size_t received;
    friend bool operator==(Length, Length) = default;
  };
  // The first byte in text order that is no hexadecimal digit.
  struct Character {
    std::uint8_t byte;
    friend bool operator==(Character, Character) = default;
  };
  std::variant<Length, Character> fault;
  friend bool operator==(const BadHash&, const BadHash&) = default;
};

// "expected 64 hex bytes, received 63", "invalid hex character: 'g'",
// "invalid hex character: 0xc3".
std::string display_text(const BadHash& error);

// Exactly 64 hexadecimal digits, either case, high nibble first.
[[nodiscard]] std::expected<std::array<std::uint8_t, 32>, BadHash> read_hex32(std::string_view text);

template <class K>
[[nodiscard]] std::expected<Hash<K>, BadHash> read_hash(std::string_view text) {
  auto bytes = read_hex32(text);
  if (!bytes) return std::unexpected(bytes.error());
  return Hash<K>{*bytes};
}

}  // namespace quernel::doc
