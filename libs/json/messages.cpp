#include "json/messages.h"

#include <fmt/format.h>

#include "base/debug_text.h"

namespace quernel::json {

std::string invalid_type(std::string_view unexpected, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", unexpected, expected);
}

std::string invalid_value(std::string_view unexpected, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", unexpected, expected);
}

std::string duplicate_field(std::string_view name) {
  return fmt::format("duplicate field `{}`", name);
}

std::string missing_field(std::string_view name) {
  return fmt::format("missing field `{}`", name);
}

std::string unknown_variant(std::string_view name, std::span<const std::string_view> variants) {
  std::string list;
  switch (variants.size()) {
    case 0: list = "there are no variants"; break;
    case 1: list = fmt::format("`{}`", variants[0]); break;
    case 2: list = fmt::format("`{}` or `{}`", variants[0], variants[1]); break;
    default:
      list = "one of ";
      for (size_t i = 0; i < variants.size(); ++i) {
        if (i > 0) list += ", ";
        list += fmt::format("`{}`", variants[i]);
      }
  }
  return fmt::format("unknown variant `{}`, expected {}", name, list);
}

std::string describe_integer(std::string_view digits) { return fmt::format("integer `{}`", digits); }

std::string describe_float(std::string_view number) {
  return fmt::format("floating point `{}`", number);
}

std::string describe_string(std::string_view text) { return "string " + base::debug_quote(text); }

std::string describe_bool(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

}  // namespace quernel::json
