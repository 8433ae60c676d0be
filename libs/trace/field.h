#pragma once
// Named values attached to events and spans.
//
// `Field` borrows its name and any text it carries: emitting builds fields on
// the stack and allocates nothing. A subscriber that keeps them copies them
// (see `OwnedValue`).

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace quernel::trace {

// Alternatives in this order: text, integer, float, flag.
using ValueRef = std::variant<std::string_view, std::int64_t, double, bool>;
using OwnedValue = std::variant<std::string, std::int64_t, double, bool>;

// A field value with explicit conversions, so that a string literal never
// turns into a flag and every integer type lands on the one integer kind.
class Value {
 public:
  Value(std::string_view text) noexcept : v_(text) {}
  Value(const char* text) noexcept : v_(std::string_view(text)) {}
  Value(const std::string& text) noexcept : v_(std::string_view(text)) {}
  Value(bool flag) noexcept : v_(flag) {}
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Value(I n) noexcept : v_(to_int64(n)) {}
  template <std::floating_point F>
  Value(F x) noexcept : v_(static_cast<double>(x)) {}

  const ValueRef& get() const noexcept { return v_; }

 private:
  // Counts above the signed range (never seen in practice) read as its top.
  template <std::integral I>
  static constexpr std::int64_t to_int64(I n) noexcept {
    if constexpr (std::is_unsigned_v<I>) {
      constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return static_cast<std::uint64_t>(n) > top ? std::numeric_limits<std::int64_t>::max()
                                                 : static_cast<std::int64_t>(n);
    } else {
      return static_cast<std::int64_t>(n);
    }
  }

  ValueRef v_;
};

struct Field {
  std::string_view name;
  Value value;
};

OwnedValue to_owned(const ValueRef& value);

// Diagnostic text of a value: strings quoted and escaped, floats so that
// they read back, integers in decimal, flags as true/false.
std::string debug_text(const OwnedValue& value);

}  // namespace quernel::trace
