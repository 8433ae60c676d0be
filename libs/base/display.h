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

// How a display text is formatted: as a string, with the format options it
// is given ("{:>8}", "{:.3}"). The options are kept as written and handed
// with the text to the string's formatter when it is written, rather than
// parsed by the string formatter's own parser in the caller's code: g++ 12
// at -O3 reports a false overflow there, which stops a host's -Werror build.
// Options a string does not take are refused when the text is written.
class TextFormatter {
 public:
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    size_ = 0;
    options_[size_++] = '{';
    options_[size_++] = ':';
    for (; it != ctx.end() && *it != '}'; ++it) {
      if (size_ + 1 >= options_.size()) throw fmt::format_error("the format options of a display text are too long");
      options_[size_++] = *it;
    }
    options_[size_++] = '}';
    return it;
  }
  template <class Context>
  auto write(std::string_view text, Context& ctx) const {
    return fmt::format_to(ctx.out(), fmt::runtime(std::string_view(options_.data(), size_)), text);
  }

 private:
  std::array<char, 64> options_{};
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
