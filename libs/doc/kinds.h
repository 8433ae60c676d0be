#pragma once
// The seven entity kinds. Each marker carries the letter of its id text and
// the word that names the kind in messages; the markers keep ids of different
// kinds apart as types. Their order here is the order of every per-kind list.

#include <string_view>

namespace quernel::doc {

struct BlockKind {
  static constexpr char letter = 'b';
  static constexpr std::string_view word = "block";
};
struct PinKind {
  static constexpr char letter = 'p';
  static constexpr std::string_view word = "pin";
};
struct RouteKind {
  static constexpr char letter = 'r';
  static constexpr std::string_view word = "route";
};
struct RouteLabelKind {
  static constexpr char letter = 'x';
  static constexpr std::string_view word = "route-label";
};
struct TextKind {
  static constexpr char letter = 't';
  static constexpr std::string_view word = "text";
};
struct AreaKind {
  static constexpr char letter = 'a';
  static constexpr std::string_view word = "area";
};
struct ImageKind {
  static constexpr char letter = 'i';
  static constexpr std::string_view word = "image";
};

template <class K>
concept EntityKind = requires {
  { K::letter } -> std::convertible_to<char>;
  { K::word } -> std::convertible_to<std::string_view>;
};

// Calls fn.template operator()<K>() for each kind, in the canonical order.
template <class Fn>
constexpr void for_each_kind(Fn&& fn) {
  fn.template operator()<BlockKind>();
  fn.template operator()<PinKind>();
  fn.template operator()<RouteKind>();
  fn.template operator()<RouteLabelKind>();
  fn.template operator()<TextKind>();
  fn.template operator()<AreaKind>();
  fn.template operator()<ImageKind>();
}

}  // namespace quernel::doc
