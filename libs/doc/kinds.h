#pragma once
// The seven entity kinds. Each marker carries the letter of its id text and
// the word that names the kind in messages; the markers keep ids of different
// kinds apart as types. Their order here is the order of every per-kind list.

#include <concepts>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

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

// The kinds in their canonical order: the one list every per-kind table,
// member and loop follows.
template <class... Ks>
struct KindList {
  static constexpr std::size_t size = sizeof...(Ks);
};
using EntityKinds = KindList<BlockKind, PinKind, RouteKind, RouteLabelKind, TextKind, AreaKind, ImageKind>;
inline constexpr std::size_t KIND_COUNT = EntityKinds::size;

namespace detail {
template <class K, class... Ks>
constexpr std::size_t index_in(KindList<Ks...>) {
  std::size_t index = 0;
  const bool found = ((std::is_same_v<K, Ks> ? true : (++index, false)) || ...);
  return found ? index : sizeof...(Ks);
}
template <template <class> class F, class... Ks>
std::tuple<F<Ks>...> per_kind(KindList<Ks...>);
}  // namespace detail

// The position of a kind in the list.
template <EntityKind K>
inline constexpr std::size_t kind_index = detail::index_in<K>(EntityKinds{});

// One F<K> for each kind, in the canonical order.
template <template <class> class F>
using PerKind = decltype(detail::per_kind<F>(EntityKinds{}));

// Calls fn.template operator()<K>() for each kind, in the canonical order.
template <class Fn>
constexpr void for_each_kind(Fn&& fn) {
  [&]<class... Ks>(KindList<Ks...>) { (fn.template operator()<Ks>(), ...); }(EntityKinds{});
}

// The member of `self` that belongs to kind K, from one member pointer per
// kind given in the canonical order.
template <EntityKind K, class Self, class... Members>
  requires(sizeof...(Members) == KIND_COUNT)
constexpr auto& kind_member(Self& self, Members... members) {
  return self.*std::get<kind_index<K>>(std::tuple{members...});
}

}  // namespace quernel::doc
