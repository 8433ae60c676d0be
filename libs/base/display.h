#pragma once
// Display texts through {fmt}: a type whose namespace declares
// `std::string display_text(const T&)` prints with "{}" in every format string.
// Diagnostic texts are separate (`debug_text`) and never reached this way.

#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace quernel::base {

template <class T>
concept Displayable = requires(const T& value) {
  { display_text(value) } -> std::same_as<std::string>;
};

}  // namespace quernel::base

namespace quernel::base {

// How a display text is formatted: as a string, with the spec it is given
// ("{:>8}", "{:.3}"). The spec is kept as written and handed with the text
// to the string's formatter when it is written, rather than parsed through
// the string formatter's spec parser in the caller's code: g++ 12 at -O3
// reports a false overflow there, which stops a host's -Werror build. A
// spec a string does not take is refused when the text is written.
class TextFormatter {
 public:
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    size_ = 0;
    spec_[size_++] = '{';
    spec_[size_++] = ':';
    for (; it != ctx.end() && *it != '}'; ++it) {
      if (size_ + 1 >= spec_.size()) throw fmt::format_error("a format spec of a display text is too long");
      spec_[size_++] = *it;
    }
    spec_[size_++] = '}';
    return it;
  }
  template <class Context>
  auto write(std::string_view text, Context& ctx) const {
    return fmt::format_to(ctx.out(), fmt::runtime(std::string_view(spec_.data(), size_)), text);
  }

 private:
  std::array<char, 64> spec_{};
  std::size_t size_ = 0;
};

}  // namespace quernel::base

template <class T>
  requires quernel::base::Displayable<T>
struct fmt::formatter<T> : quernel::base::TextFormatter {
  template <class Context>
  auto format(const T& value, Context& ctx) const {
    return write(display_text(value), ctx);
  }
};
