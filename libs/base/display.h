#pragma once
// Display texts through {fmt}: a type whose namespace declares
// `std::string display_text(const T&)` prints with "{}" in every format string.
// Diagnostic texts are separate (`debug_text`) and never reached this way.

#include <concepts>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace quernel::base {

template <class T>
concept Displayable = requires(const T& value) {
  { display_text(value) } -> std::same_as<std::string>;
};

}  // namespace quernel::base

template <class T>
  requires quernel::base::Displayable<T>
struct fmt::formatter<T> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const T& value, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(display_text(value), ctx);
  }
};
