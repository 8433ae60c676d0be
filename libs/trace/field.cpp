/*
 * Copies a field value out of borrowed storage into an owned one so that a subscriber can keep it,
 * and renders owned values as diagnostic text.
 */
#include "trace/field.h"

#include <fmt/format.h>

#include "base/debug_text.h"

namespace quernel::trace {

OwnedValue to_owned(const ValueRef& value) {
  return std::visit(
      [](const auto& v) -> OwnedValue {
        // Only the text alternative borrows, so only it becomes a std::string; integers, doubles
        // and flags are returned unchanged.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
          return std::string(v);
        } else {
          return v;
        }
      },
      value);
}

std::string debug_text(const OwnedValue& value) {
  // Each alternative of `OwnedValue` has its own overload, so std::visit fails to compile if one
  // is left out.
  struct Visitor {
    std::string operator()(const std::string& s) const { return base::debug_quote(s); }
    std::string operator()(std::int64_t n) const { return fmt::format("{}", n); }
    std::string operator()(double x) const { return base::debug_float(x); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace quernel::trace
