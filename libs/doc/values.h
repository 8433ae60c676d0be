#pragma once
// The four enumerations of the document model. Each is one byte; the first
// variant is the default. The variant names are their diagnostic texts and
// their JSON spelling.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quernel::doc {

// Accent colour role of blocks, routes, texts, areas and ports.
enum class Role : std::uint8_t { Accent0, Accent1, Accent2, Accent3, Accent4, Accent5, Accent6, Accent7, Accent8 };
// Signal direction of a pin.
enum class PinDir : std::uint8_t { Input, InOut, Output };
// The side of its block a pin sits on.
enum class PinSide : std::uint8_t { West, East };
// Where a block's or area's caption sits.
enum class LabelSide : std::uint8_t { Top, Center, Bottom };

// The variant names of each enumeration, in declared order.
template <class E>
struct EnumNames;
template <>
struct EnumNames<Role> {
  static constexpr std::array<std::string_view, 9> names = {"Accent0", "Accent1", "Accent2", "Accent3", "Accent4",
                                                            "Accent5", "Accent6", "Accent7", "Accent8"};
};
template <>
struct EnumNames<PinDir> {
  static constexpr std::array<std::string_view, 3> names = {"Input", "InOut", "Output"};
};
template <>
struct EnumNames<PinSide> {
  static constexpr std::array<std::string_view, 2> names = {"West", "East"};
};
template <>
struct EnumNames<LabelSide> {
  static constexpr std::array<std::string_view, 3> names = {"Top", "Center", "Bottom"};
};

template <class E>
concept DocEnum = requires { EnumNames<E>::names; };

template <DocEnum E>
constexpr std::string_view variant_name(E value) {
  return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// The variant with exactly this (case-sensitive) name.
template <DocEnum E>
constexpr std::optional<E> variant_named(std::string_view name) {
  const auto& names = EnumNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

template <DocEnum E>
std::string debug_text(E value) {
  return std::string(variant_name(value));
}

}  // namespace quernel::doc
