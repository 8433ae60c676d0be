#pragma once
// The accent of each pin, taken from the wires that end on it, per scope.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "doc/id.h"

namespace quernel::editor::presentation {

// A pin as one scope sees it; the scope 0 is the document root (no block
// of a document is numbered 0).
struct AccentKey {
  doc::BlockId scope;
  doc::PinId pin;
  friend bool operator==(const AccentKey&, const AccentKey&) = default;

  static AccentKey of(std::optional<doc::BlockId> scope, doc::PinId pin) {
    return {scope.value_or(doc::ROOT), pin};
  }
};

struct AccentKeyHash {
  std::size_t operator()(const AccentKey& key) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t{key.scope.value} << 32) | key.pin.value);
  }
};

// 0..7 stand for the roles Accent1 to Accent8; a pin whose wire carries
// Accent0 holds no accent.
using AccentTable = std::unordered_map<AccentKey, std::optional<std::uint8_t>, AccentKeyHash>;

// The accent table as one scope sees it.
struct ShapeAccents {
  std::optional<doc::BlockId> scope;  // none: the document root
  const AccentTable* table = nullptr;

  // The accent of the pin in this scope exactly; nothing without one.
  std::optional<std::uint8_t> pin(doc::PinId id) const;
};

}  // namespace quernel::editor::presentation
