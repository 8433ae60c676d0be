#pragma once
// Typed entity ids: a 32-bit number per kind, written as the kind letter and
// the decimal number ("b7"). 0 names nothing, or the document root where a
// field allows it.

#include <compare>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/display.h"
#include "doc/kinds.h"

namespace quernel::doc {

template <EntityKind K>
struct Id {
  using Kind = K;
  std::uint32_t value = 0;

  friend constexpr auto operator<=>(Id, Id) = default;
  constexpr bool is_zero() const { return value == 0; }
};

using BlockId = Id<BlockKind>;
using PinId = Id<PinKind>;
using RouteId = Id<RouteKind>;
using RouteLabelId = Id<RouteLabelKind>;
using TextId = Id<TextKind>;
using AreaId = Id<AreaKind>;
using ImageId = Id<ImageKind>;

// The document root as a scope or parent.
inline constexpr BlockId ROOT{0};

// "b7". The diagnostic text is the same.
template <EntityKind K>
std::string display_text(Id<K> id) {
  return fmt::format("{}{}", K::letter, id.value);
}
template <EntityKind K>
std::string debug_text(Id<K> id) {
  return display_text(id);
}

// An id text that does not read: the whole text offered and the kind word.
struct [[nodiscard]] BadId {
  std::string text{};
  std::string_view kind{};
  friend bool operator==(const BadId&, const BadId&) = default;
};

// "\"q9\" does not name a block id".
std::string display_text(const BadId& error);

// One optional "+", then at least one digit 0-9 and nothing else, the value
// within 32 bits; leading zeros allowed. None otherwise.
std::optional<std::uint32_t> read_decimal_u32(std::string_view text);

// The number of an id text under its letter: the letter, one optional "+",
// then at least one digit 0-9, the value within 32 bits. None otherwise.
std::optional<std::uint32_t> read_id_number(std::string_view text, char letter);

template <EntityKind K>
[[nodiscard]] std::expected<Id<K>, BadId> read_id(std::string_view text) {
  if (const auto number = read_id_number(text, K::letter)) return Id<K>{*number};
  return std::unexpected(BadId{std::string(text), K::word});
}

// What an id reader expects, for messages about a value that is no string:
// "a block id, spelled \"b7\"" (the article is "a" for every kind).
template <EntityKind K>
std::string id_expectation() {
  return fmt::format("a {} id, spelled \"{}7\"", K::word, K::letter);
}

}  // namespace quernel::doc

template <quernel::doc::EntityKind K>
struct std::hash<quernel::doc::Id<K>> {
  std::size_t operator()(quernel::doc::Id<K> id) const noexcept { return std::hash<std::uint32_t>{}(id.value); }
};
